/*
 * Drives the screenshot tool by key presses and checks the file path, scale and number of what it
 * would save. The fixture gives the engine a temporary data folder and a capture service that only
 * records its calls, so no window is needed. Zoom limits are tested by calling the tool's Update
 * directly, and the last test runs a plain engine to see how a capture fails without a display.
 */
#include <filesystem>

#include "engine_test_support.h"
#include "log_expectations_support.h"
#include "misc/ScreenShotScript.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using rs::testing::EngineTest;

// Records where captures would go instead of drawing.
struct RecordingCapture : rs::ScreenCapture {
    // Both lists grow together, so the same index in each describes one capture.
    std::vector<fs::path> files;
    std::vector<int> scales;
    bool CapturePng(const fs::path& file, int scale, std::string*) override {
        files.push_back(file);
        scales.push_back(scale);
        return true;
    }
};

class ScreenshotTest : public EngineTest {
protected:
    void SetUp() override {
        // The process id and test name keep runs side by side out of each other's folders;
        // clearing it first makes every test a fresh install.
        folder = fs::temp_directory_path() / ("roadside-shots-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        engine.Add(std::make_unique<rs::DataDirectory>(folder));
        // The engine owns the recorder; this pointer only borrows it to read the results.
        capture = &static_cast<RecordingCapture&>(
            engine.Add<rs::ScreenCapture>(std::unique_ptr<rs::ScreenCapture>(new RecordingCapture)));
        tool = GameObject::Create("Camera")->AddComponent<ScreenShotScript>();
        engine.StepFrames(1);
    }
    void TearDown() override { fs::remove_all(folder); }
    void Press(const char* key) {
        engine.input().SetKey(key, true);
        engine.StepFrames(1);
        engine.input().SetKey(key, false);
        engine.StepFrames(1, 0.001);  // a short frame without a physics step: Update alone sees the release
    }
    fs::path folder;
    RecordingCapture* capture = nullptr;
    ScreenShotScript* tool = nullptr;
};

TEST_F(ScreenshotTest, FirstScreenshotOfAFreshInstallIsNumberOne) {
    Press("f");
    ASSERT_EQ(capture->files.size(), 1u);
    EXPECT_EQ(capture->files[0].filename(), "Image 1.png");
    EXPECT_EQ(capture->files[0].parent_path(), folder / "screenshots");
    EXPECT_EQ(capture->scales[0], 4);
    EXPECT_EQ(PlayerPrefs::GetInt("ImageName"), 1);
}

TEST_F(ScreenshotTest, NamesNeverLeaveTheScreenshotsFolder) {
    const char* prefixes[] = {"../", "../../etc/", "/tmp/x", "..\\..\\", "sub/../../"};
    for (const char* prefix : prefixes) {
        // Emptied each round, so files[0] is the capture made with the current prefix.
        capture->files.clear();
        tool->ImagePrefix = prefix;
        Press("f");
        ASSERT_EQ(capture->files.size(), 1u) << prefix;
        EXPECT_EQ(capture->files[0].parent_path(), folder / "screenshots") << prefix;
        EXPECT_EQ(capture->files[0].filename().string().find(".."), std::string::npos) << prefix;
    }
}

TEST_F(ScreenshotTest, ZoomAlreadyAtTheLimitMovesNothing) {
    tool->AllowMovement = true;
    // Starting exactly at the limit, a further scroll the same way must leave the camera where it
    // is; the lower limit is the same value negated.
    tool->ZoomAmount = tool->MaxZoom;
    const glm::vec3 before = tool->transform().position();
    engine.input().AddScroll(1.0f);
    engine.StepFrames(0);
    tool->Update();
    EXPECT_EQ(tool->transform().position(), before);
    tool->ZoomAmount = -tool->MaxZoom;
    engine.input().AddScroll(-1.0f);
    tool->Update();
    EXPECT_EQ(tool->transform().position(), before);
}

TEST(ScreenshotPath, HeadlessCaptureFailsWithAClearMessage) {
    rs::testing::ExpectLogLine("not taken: no window to capture: screenshots need a display (not --headless)");
    rs::Engine engine{rs::EngineOptions{}};
    rs::LogCapture cap;
    std::string why;
    // The failure is reported three ways: the false result, the reason in why, and a single error
    // in the log.
    EXPECT_FALSE(rs::Screenshots::Capture("x.png", 1, &why));
    EXPECT_NE(why.find("display"), std::string::npos);
    EXPECT_EQ(cap.CountLevel(rs::LogLevel::Error), 1);
}

}  // namespace
