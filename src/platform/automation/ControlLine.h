#pragma once
// One line of the control protocol, from bytes to a request, with the limits that keep a
// hostile line from stopping the game: a length cap, a nesting cap, a cap on the members of
// one object or array (so parsing stays linear), every JSON error caught, and an "id" that
// is a scalar (answers echo it). Also the line readers the control loop uses: a stream
// (script files, tests) and a file descriptor polled together with a wake-up descriptor, so
// a signal ends an idle session at once.
#include <atomic>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rs {

struct ControlLimits {
    static constexpr std::size_t kMaxLineBytes = 1 << 20;
    static constexpr int kMaxDepth = 32;
    static constexpr std::size_t kMaxMembers = 1024;
};

struct ParsedControlLine {
    nlohmann::ordered_json request;  // an object when `error` is empty
    std::string error;
};

// Never throws.
ParsedControlLine ParseControlLine(std::string_view line);

// The first limit `line` breaks (depth, members per container), or "" when none; linear in
// the line's length. Strings are skipped with their escapes.
std::string ControlLineShapeProblem(std::string_view line);

// nlohmann's messages start with "[json.exception.type_error.302] "; the rest is the news.
std::string JsonErrorText(const std::exception& e);

enum class LineStatus { Line, TooLong, End, Stopped };

// Reads one line (without its '\n' or a trailing '\r'). A line over the cap is read to its
// end and dropped, answering TooLong.
class ControlLineReader {
public:
    virtual ~ControlLineReader() = default;
    LineStatus Next(std::string& line);

protected:
    // The next byte, or -1 at the end of input, or -2 when a stop was requested.
    virtual int Byte() = 0;
};

class StreamLineReader : public ControlLineReader {
public:
    // `stop`, when given, is checked before each line.
    explicit StreamLineReader(std::istream& in, const std::atomic<bool>* stop = nullptr) : in_(in), stop_(stop) {}

protected:
    int Byte() override;

private:
    std::istream& in_;
    const std::atomic<bool>* stop_;
    bool atLineStart_ = true;
};

class FdLineReader : public ControlLineReader {
public:
    // `wakeFd` (or -1) turns readable when `stop` is set, e.g. from a signal handler.
    FdLineReader(int fd, int wakeFd, const std::atomic<bool>* stop) : fd_(fd), wakeFd_(wakeFd), stop_(stop) {}

protected:
    int Byte() override;

private:
    int fd_, wakeFd_;
    const std::atomic<bool>* stop_;
    char buffer_[4096];
    std::size_t pos_ = 0, size_ = 0;
};

}  // namespace rs
