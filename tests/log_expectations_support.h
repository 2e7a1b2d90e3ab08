#pragma once
// Any warning or error line a test did not expect fails that test. A test that means to
// provoke one says so with ExpectLogLine, naming part of the line's text.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace rs::testing {

// Lets this test write warning or error lines containing `part` (each call adds one).
void ExpectLogLine(std::string_view part);

// Installed once by the test runner: checks each test's warning and error lines as it ends.
::testing::TestEventListener* NewLogExpectationListener();

}  // namespace rs::testing
