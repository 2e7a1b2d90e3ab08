#pragma once
// The platform log: information, warning and error lines go to stderr through spdlog and
// into an in-memory ring that the control protocol's `log` command and tests read back.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace rs {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    std::uint64_t index = 0;  // running number since start-up, never reused
    LogLevel level = LogLevel::Info;
    std::string text;
};

const char* LogLevelName(LogLevel level);

class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Info(std::string_view(fmt::format(f, std::forward<A>(a)...))); }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) { Warning(std::string_view(fmt::format(f, std::forward<A>(a)...))); }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) { Error(std::string_view(fmt::format(f, std::forward<A>(a)...))); }

    // Lines with index >= `index` still held in the ring (the oldest are dropped past 20,000).
    static std::vector<LogLine> Since(std::uint64_t index);
    // Index the next line will get.
    static std::uint64_t NextIndex();
    // Silences stderr output (tests keep the ring; the protocol keeps stdout clean anyway).
    static void SetEcho(bool echo);
};

// Collects the lines written while it lives. Tests use it to check exact log texts.
class LogCapture {
public:
    LogCapture() : start_(Log::NextIndex()) {}
    std::vector<LogLine> Lines() const { return Log::Since(start_); }
    // Number of lines of this level whose text equals `text` exactly.
    int Count(LogLevel level, std::string_view text) const;
    // Number of lines of this level whose text contains `part`.
    int CountContaining(LogLevel level, std::string_view part) const;
    int CountLevel(LogLevel level) const;
    bool Empty() const { return Lines().empty(); }

private:
    std::uint64_t start_;
};

}  // namespace rs
