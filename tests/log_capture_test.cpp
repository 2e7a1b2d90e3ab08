/*
 * Checks that a capture records a warning as its finished, formatted text and counts it once.
 */
#include <gtest/gtest.h>
#include "log_expectations_support.h"
#include "platform/engine/Log.h"
TEST(Log, CaptureSeesExactLines) {
    rs::testing::ExpectLogLine("a warning line");
    rs::LogCapture cap;
    rs::Log::Warning("a {} line", "warning");
    EXPECT_EQ(cap.Count(rs::LogLevel::Warning, "a warning line"), 1);
}
