#include <gtest/gtest.h>

#include "audio/clips/GameClips.h"
#include "log_expectations_support.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "scenes/GameScenes.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(rs::testing::NewLogExpectationListener());
    // Tests read the log through LogCapture; echoing every line would drown the output.
    rs::Log::SetEcho(std::getenv("ROADSIDE_TEST_LOG") != nullptr);
    // Scenes see every clip ready, so what a test hears does not depend on the workers'
    // timing; the cache spares most test processes the rendering.
    GameClips::Configure({ROADSIDE_TEST_CLIP_CACHE, true});
    rs::SceneManager::RegisterPlatformScenes();
    RegisterGameScenes();
    return RUN_ALL_TESTS();
}
