/*
 * Gathers bytes into lines and turns each line into a JSON request or an error text. `Next` holds
 * the line rules and draws on a virtual `Byte`, which the stream and descriptor readers implement
 * with shared codes for end and stop. Parsing goes from the cheapest check to the dearest: length,
 * then a scan of the shape, then the real JSON parser, then what a command needs. The order
 * matters, since the parser only meets text whose size and nesting are already bounded.
 */
#include "platform/automation/ControlLine.h"

#include <cerrno>
#include <istream>
#include <vector>

#include <poll.h>
#include <unistd.h>

namespace rs {

std::string JsonErrorText(const std::exception& e) {
    std::string text = e.what();
    if (text.starts_with("[json.exception.")) {
        if (const auto close = text.find("] "); close != std::string::npos) text.erase(0, close + 2);
    }
    return text;
}

// This is no JSON validator: it tracks only strings, brackets and commas, and leaves mismatched
// brackets or bad tokens for the parser to report.
std::string ControlLineShapeProblem(std::string_view line) {
    // Per open container: how many members it has so far, and whether one has started.
    struct Open {
        std::size_t members = 0;
        bool inMember = false;
    };
    std::vector<Open> open;
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            // Skipping the escaped character keeps `\"` from ending the string, which would make
            // brackets inside the text count as structure.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        // A member counts at its first character, and `inMember` holds until the next comma, so a
        // key, its colon and its value count once and `[1,2]` counts two. This runs before the
        // switch, so a nested container is counted in its parent before it is opened.
        if (!open.empty() && !open.back().inMember && c != ' ' && c != '\t' && c != '\r' && c != ']' && c != '}' && c != ',') {
            open.back().inMember = true;
            if (++open.back().members > ControlLimits::kMaxMembers)
                return "an object or array has more than " + std::to_string(ControlLimits::kMaxMembers) + " members";
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                // Tested before the push, so a container at level 32 is accepted and one at level
                // 33 refused.
                if (open.size() >= static_cast<std::size_t>(ControlLimits::kMaxDepth))
                    return "the command nests deeper than " + std::to_string(ControlLimits::kMaxDepth) + " levels";
                open.push_back({});
                break;
            case ']':
            case '}':
                if (!open.empty()) open.pop_back();
                break;
            case ',':
                if (!open.empty()) open.back().inMember = false;
                break;
            default: break;
        }
    }
    return {};
}

ParsedControlLine ParseControlLine(std::string_view line) {
    ParsedControlLine out;
    if (line.size() > ControlLimits::kMaxLineBytes) {
        out.error = "the line is longer than " + std::to_string(ControlLimits::kMaxLineBytes) + " bytes";
        return out;
    }
    if (std::string why = ControlLineShapeProblem(line); !why.empty()) {
        out.error = "refused: " + why;
        return out;
    }
    try {
        out.request = nlohmann::ordered_json::parse(line);
    } catch (const std::exception& e) {
        // Includes numbers beyond double range (out_of_range.406), not only syntax errors.
        out.error = "malformed JSON: " + JsonErrorText(e);
        out.request = nullptr;
        return out;
    }
    if (!out.request.is_object()) {
        out.error = R"(a command is a JSON object, e.g. {"cmd":"step","frames":1})";
        out.request = nullptr;
        return out;
    }
    // Objects and arrays are refused here, so that an answer can copy the id without copying
    // nested data.
    if (const auto id = out.request.find("id"); id != out.request.end() && id->is_structured()) {
        out.error = R"("id" must be a string, a number, true, false or null)";
        out.request = nullptr;
    }
    return out;
}

LineStatus ControlLineReader::Next(std::string& line) {
    line.clear();
    bool tooLong = false;
    for (;;) {
        const int b = Byte();
        if (b == -2) return LineStatus::Stopped;
        // A last line without a newline is still returned as a line; the end is reported by the
        // call after it.
        if (b == -1) {
            if (line.empty() && !tooLong) return LineStatus::End;
            break;
        }
        if (b == '\n') break;
        // Reading goes on to the newline, so the rest of an overlong line is not taken for the
        // next command.
        if (tooLong) continue;
        if (line.size() >= ControlLimits::kMaxLineBytes) {
            tooLong = true;
            line.clear();
            line.shrink_to_fit();
            continue;
        }
        line.push_back(static_cast<char>(b));
    }
    if (tooLong) return LineStatus::TooLong;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return LineStatus::Line;
}

int StreamLineReader::Byte() {
    // The stop flag counts only between lines, so a line already begun is read to its end.
    if (atLineStart_ && stop_ && stop_->load()) return -2;
    const int c = in_.rdbuf() ? in_.rdbuf()->sbumpc() : std::char_traits<char>::eof();
    if (c == std::char_traits<char>::eof()) return -1;
    atLineStart_ = c == '\n';
    return static_cast<unsigned char>(c);
}

int FdLineReader::Byte() {
    // Buffered bytes are handed out first; the stop flag is looked at only when the buffer is
    // empty, before a wait that has no timeout.
    while (pos_ == size_) {
        if (stop_ && stop_->load()) return -2;
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int n = ::poll(fds, wakeFd_ >= 0 ? 2 : 1, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (wakeFd_ >= 0 && (fds[1].revents & POLLIN)) continue;  // the stop flag says why
        // A hang-up or an error also goes on to `read`, which returns any bytes still waiting or
        // else tells the end from a failure.
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return -1;
        }
        if (got == 0) return -1;
        pos_ = 0;
        size_ = static_cast<std::size_t>(got);
    }
    // The cast keeps byte 0xFF from turning into -1, the end code, where `char` is signed.
    return static_cast<unsigned char>(buffer_[pos_++]);
}

}  // namespace rs
