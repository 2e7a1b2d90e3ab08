// The control protocol's line handling: any bytes, split into lines by the reader, each
// parsed with the limits, never throw, and every refusal says why; an accepted line is an
// object whose answer can be written (ids are scalars).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/automation/ControlLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    rs::StreamLineReader reader(in);
    std::string line;
    for (int lines = 0; lines < 64; ++lines) {
        const rs::LineStatus status = reader.Next(line);
        if (status == rs::LineStatus::End) break;
        if (status != rs::LineStatus::Line) continue;
        const rs::ParsedControlLine parsed = rs::ParseControlLine(line);
        if (parsed.error.empty()) {
            if (!parsed.request.is_object()) std::abort();
            if (auto id = parsed.request.find("id"); id != parsed.request.end() && id->is_structured()) std::abort();
            nlohmann::ordered_json answer{{"ok", true}};
            if (auto id = parsed.request.find("id"); id != parsed.request.end()) answer["id"] = *id;
            (void)answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        } else if (!parsed.request.is_null()) {
            std::abort();
        }
    }
    return 0;
}
