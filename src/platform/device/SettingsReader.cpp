/*
 * Reads JSON settings with a second copy behind them. The constructor parses the built-in copy
 * first, then the file, and sets loaded_ only when the file holds a JSON object. Lookups walk
 * dotted paths through FindIn, trying the file before the built-in copy. The typed Read overloads
 * share ReadWith and differ only in the check they pass, which tests a node's type and stores its
 * value.
 */
#include "platform/device/SettingsReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/device/ShippedData.h"
#include "platform/engine/Log.h"

namespace rs {

namespace {
// 4 << 20 is 4194304 bytes; a file of exactly that size is still accepted.
constexpr std::uintmax_t kMaxSettingsBytes = 4u << 20;
}

// `text` is written only on success and `why` only on failure. An empty file succeeds with empty
// text, which the constructor then reports as invalid JSON.
bool ReadSettingsText(const std::filesystem::path& path, std::string& text, std::string& why) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        why = "no such file";
        return false;
    }
    // Checked before opening, because a directory or a pipe has no settings text to read and
    // opening a pipe could block.
    if (!std::filesystem::is_regular_file(status)) {
        why = "not a regular file";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxSettingsBytes) {
        why = ec ? ec.message() : "larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot open it";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        why = "read error";
        return false;
    }
    text = buffer.str();
    return true;
}

// Does not throw on bad JSON: parsing without exceptions yields a discarded value, which is
// replaced by null here. Every early return leaves root_ null and loaded_ false, so later lookups
// see only the built-in copy.
SettingsReader::SettingsReader(const std::filesystem::path& path, std::string what, std::string_view builtInName)
    : what_(std::move(what)), source_(path.string()) {
    const std::string name = builtInName.empty() ? path.filename().string() : std::string(builtInName);
    if (const std::string_view shipped = ShippedFile(name); !shipped.empty())
        builtIn_ = nlohmann::json::parse(shipped, nullptr, /*allow_exceptions=*/false);
    // With no usable copy this stays null, and FindIn then finds nothing in it.
    if (builtIn_.is_discarded() || !builtIn_.is_object()) builtIn_ = nullptr;
    const char* kept = builtIn_.is_object() ? "the built-in copy" : "the built-in values";
    std::string text, why;
    if (!ReadSettingsText(path, text, why)) {
        Log::Warning("The {} file '{}' could not be read ({}); using {}", what_, source_, why, kept);
        return;
    }
    root_ = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root_.is_discarded()) {
        Log::Warning("The {} file '{}' is not valid JSON; using {}", what_, source_, kept);
        root_ = nullptr;
        return;
    }
    if (!root_.is_object()) {
        Log::Warning("The {} file '{}' does not hold a JSON object; using {}", what_, source_, kept);
        root_ = nullptr;
        return;
    }
    loaded_ = true;
}

// builtIn_ stays null, so a field that is missing or has the wrong type leaves the caller's own
// value in place.
SettingsReader SettingsReader::FromText(const std::string& text, std::string what) {
    SettingsReader reader;
    reader.what_ = std::move(what);
    reader.source_ = "(text)";
    reader.root_ = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    reader.loaded_ = !reader.root_.is_discarded() && reader.root_.is_object();
    if (!reader.loaded_) {
        Log::Error("The {} text is not a JSON object; using the built-in values", reader.what_);
        reader.root_ = nullptr;
    }
    return reader;
}

std::optional<long long> SettingsReader::Whole(const nlohmann::json& node, long long lo, long long hi) {
    if (node.is_number_unsigned()) {
        const auto v = node.get<unsigned long long>();
        if (lo >= 0 && v >= static_cast<unsigned long long>(lo) && v <= static_cast<unsigned long long>(hi))
            return static_cast<long long>(v);
        return std::nullopt;
    }
    if (node.is_number_integer()) {
        const auto v = node.get<long long>();
        return v >= lo && v <= hi ? std::optional<long long>(v) : std::nullopt;
    }
    if (node.is_number_float()) {
        const double d = node.get<double>();
        // The range is tested on the double, before the cast, since casting one that does not fit
        // is undefined. With a range of 0 to 10, 2.0 gives 2, while 2.5 fails the floor test.
        if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(lo) && d <= static_cast<double>(hi))
            return static_cast<long long>(d);
    }
    return std::nullopt;
}

// Whole numbers count too. The finite test also turns away NaN and infinities, whatever the
// limits.
std::optional<double> SettingsReader::Number(const nlohmann::json& node, double lo, double hi) {
    if (!node.is_number()) return std::nullopt;
    const double d = node.get<double>();
    return std::isfinite(d) && d >= lo && d <= hi ? std::optional<double>(d) : std::nullopt;
}

// The result points into `root`, so it is valid only while that JSON value lives unchanged. Keys
// that contain a dot themselves cannot be reached.
const nlohmann::json* SettingsReader::FindIn(const nlohmann::json& root, const std::string& path) {
    if (!root.is_object()) return nullptr;
    const nlohmann::json* node = &root;
    std::size_t start = 0;
    for (;;) {
        // At the last part find gives npos, which min turns into the path's length. For
        // "display.vSyncCount" the first dot is 7, giving "display"; the next is 18, giving
        // "vSyncCount" and ending the loop.
        const std::size_t dot = std::min(path.find('.', start), path.size());
        if (!node->is_object()) return nullptr;
        auto it = node->find(path.substr(start, dot - start));
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == path.size()) return node;
        start = dot + 1;
    }
}

// No type check is made: a node in the file hides the built-in one even if it is null or of the
// wrong type, so callers must test it.
const nlohmann::json* SettingsReader::Find(const std::string& path) const {
    if (const nlohmann::json* node = loaded_ ? FindIn(root_, path) : nullptr) return node;
    return FindIn(builtIn_, path);
}

void SettingsReader::WrongType(const std::string& path, const char* expected) const {
    const nlohmann::json* kept = FindIn(builtIn_, path);
    Log::Warning("The {} field '{}' in '{}' should be {}; kept {}", what_, path, source_, expected,
                 kept ? kept->dump() : std::string("the built-in value"));
}

// The file's value when it passes `check`; otherwise (with a warning when it was there) the
// built-in copy's.
template <class T, class Check>
bool SettingsReader::ReadWith(const std::string& path, T& out, const char* expected, Check check) const {
    // If the file has "two" for a whole number, the check fails, a warning is logged and the
    // built-in value is stored instead. The result is then true, so true does not mean the value
    // came from the file. Each check must write to `out` only when it accepts the node.
    if (const nlohmann::json* node = loaded_ ? FindIn(root_, path) : nullptr) {
        if (check(*node, out)) return true;
        WrongType(path, expected);
    }
    if (const nlohmann::json* node = FindIn(builtIn_, path)) return check(*node, out);
    return false;
}

bool SettingsReader::Read(const std::string& path, bool& out) const {
    return ReadWith(path, out, "true or false", [](const nlohmann::json& n, bool& o) {
        if (!n.is_boolean()) return false;
        o = n.get<bool>();
        return true;
    });
}

bool SettingsReader::Read(const std::string& path, int& out) const {
    // Floats are refused even when whole, so 2.0 fails here although Whole accepts it. 3000000000
    // is above INT32_MAX (2147483647) and is refused before the cast could change it.
    return ReadWith(path, out, "a whole number in range", [](const nlohmann::json& n, int& o) {
        // Unsigned values past INT64_MAX would wrap negative through get<long long>.
        if (!n.is_number_integer()) return false;
        if (n.is_number_unsigned() ? n.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX)
                                   : (n.get<long long>() < INT32_MIN || n.get<long long>() > INT32_MAX))
            return false;
        o = static_cast<int>(n.get<long long>());
        return true;
    });
}

bool SettingsReader::Read(const std::string& path, double& out) const {
    return ReadWith(path, out, "a number", [](const nlohmann::json& n, double& o) {
        // Covers integers as well, so 2 is read as 2.0.
        if (!n.is_number()) return false;
        o = n.get<double>();
        return true;
    });
}

bool SettingsReader::Read(const std::string& path, std::string& out) const {
    return ReadWith(path, out, "a text", [](const nlohmann::json& n, std::string& o) {
        if (!n.is_string()) return false;
        o = n.get<std::string>();
        return true;
    });
}

bool SettingsReader::Read(const std::string& path, std::vector<std::string>& out) const {
    return ReadWith(path, out, "a list of texts", [](const nlohmann::json& n, std::vector<std::string>& o) {
        if (!n.is_array()) return false;
        // Collected aside so that a non-text item late in the list leaves `o` untouched. An empty
        // list is valid and replaces what was there.
        std::vector<std::string> values;
        for (const auto& item : n) {
            if (!item.is_string()) return false;
            values.push_back(item.get<std::string>());
        }
        o = std::move(values);
        return true;
    });
}

}  // namespace rs
