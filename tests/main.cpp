#include <gtest/gtest.h>

#include "platform/engine/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; echoing every line would drown the output.
    rs::Log::SetEcho(std::getenv("ROADSIDE_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
