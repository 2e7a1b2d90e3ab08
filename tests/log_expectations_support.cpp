/*
 * Fails a test that writes a warning or error line it did not announce. Tests add parts of lines
 * to one shared list, and the listener compares them with what was logged between a test's start
 * and end. The list is cleared at both ends, so nothing carries over.
 */
#include "log_expectations_support.h"

#include <cstdlib>
#include <vector>

#include "platform/engine/Log.h"

namespace rs::testing {
namespace {

std::vector<std::string>& Expected() {
    static std::vector<std::string> parts;
    return parts;
}

class LogExpectationListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        Expected().clear();
        start_ = Log::NextIndex();
    }
    // Runs before the result printer reports the test, so a failure added here is the test's.
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::string unexpected;
        for (const LogLine& line : Log::Since(start_)) {
            if (line.level == LogLevel::Info) continue;
            bool expected = false;
            // A part matches anywhere in a line, so one can cover several lines; a part that
            // matches none is not reported.
            for (const std::string& part : Expected())
                if (line.text.find(part) != std::string::npos) expected = true;
            if (!expected) unexpected += fmt::format("\n  [{}] {}", LogLevelName(line.level), line.text);
        }
        if (!unexpected.empty()) ADD_FAILURE() << "unexpected warning or error lines:" << unexpected;
        Expected().clear();
    }

private:
    std::uint64_t start_ = 0;
};

}  // namespace

void ExpectLogLine(std::string_view part) { Expected().emplace_back(part); }

::testing::TestEventListener* NewLogExpectationListener() { return new LogExpectationListener; }

}  // namespace rs::testing
