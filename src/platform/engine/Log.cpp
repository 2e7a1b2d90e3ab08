/*
 * Keeps one process-wide log state behind a mutex and puts each line into a bounded in-memory
 * ring, then, if echo is on, on stderr through spdlog. Lines get their running number under the
 * lock, so ring order and index order agree. LogCapture remembers a start index, and its counters
 * re-read the ring from there through Since.
 */
#include "platform/engine/Log.h"

#include <deque>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace rs {
namespace {

constexpr std::size_t kRingSize = 20000;

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> ring;
    std::uint64_t next = 0;
    bool echo = true;
    std::shared_ptr<spdlog::logger> logger;

    LogState() {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("roadside", sink);
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger->set_level(spdlog::level::info);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    bool echo;
    {
        std::lock_guard lock(s.mutex);
        s.ring.push_back(LogLine{s.next++, level, std::string(text)});
        // Writing the 20,001st line (index 20000) drops index 0 and leaves 1 to 20000; the
        // numbering goes on regardless.
        if (s.ring.size() > kRingSize) s.ring.pop_front();
        // Copied under the lock so that the slow stderr output can run outside it, without holding
        // up other writers or readers.
        echo = s.echo;
    }
    if (!echo) return;
    switch (level) {
        // The text goes in as an argument, because braces in it would otherwise be parsed as a
        // format.
        case LogLevel::Info: s.logger->info("{}", text); break;
        case LogLevel::Warning: s.logger->warn("{}", text); break;
        case LogLevel::Error: s.logger->error("{}", text); break;
    }
}

std::vector<LogLine> Log::Since(std::uint64_t index) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> out;
    for (const LogLine& line : s.ring)
        if (line.index >= index) out.push_back(line);
    return out;
}

std::uint64_t Log::NextIndex() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.next;
}

void Log::SetEcho(bool echo) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

// Lines that have already left the ring are not counted.
int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const LogLine& l : Lines()) n += (l.level == level && l.text == text);
    return n;
}

int LogCapture::CountContaining(LogLevel level, std::string_view part) const {
    int n = 0;
    for (const LogLine& l : Lines()) n += (l.level == level && l.text.find(part) != std::string::npos);
    return n;
}

int LogCapture::CountLevel(LogLevel level) const {
    int n = 0;
    for (const LogLine& l : Lines()) n += (l.level == level);
    return n;
}

}  // namespace rs
