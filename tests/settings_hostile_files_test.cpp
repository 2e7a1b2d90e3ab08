// Settings files a careless user or a broken copy leaves behind: a directory in the file's
// place, numbers that would wrap when narrowed. Each gives one warning naming the field (or
// file) and what is kept, and the game's built-in values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "frontend/FrontendTexts.h"
#include "log_expectations_support.h"
#include "platform/ads/AdsConfig.h"
#include "platform/device/DeviceSettings.h"
#include "platform/engine/Log.h"
#include "scenes/GamePlaySettings.h"
#include "scenes/StationHud.h"
#include "scenes/Tutorial.h"

namespace {

namespace fs = std::filesystem;

// Gives a test an empty directory of its own under the system's temporary one. The process id in
// its name keeps test processes running side by side from deleting each other's files.
class HostileSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("roadside-settings-" + std::to_string(::getpid()));
        // Cleared before use as well as after, since a run that was killed leaves its directory
        // behind and process ids come round again.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed and flushed at the end of this statement, so the file
        // is complete when its path is returned.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    fs::path dir;
};

TEST_F(HostileSettingsTest, ADirectoryInPlaceOfAFileGivesTheBuiltInValues) {
    rs::testing::ExpectLogLine("could not be read (not a regular file)");
    struct Case {
        const char* file;
        std::function<void(const std::string&)> load;
    };
    // The numbers are the built-in values. Seconds is given 0 by the caller, so the 20 can only
    // come from the settings. The ads and device cases just load, and the warning counted in the
    // loop is their check.
    const Case cases[] = {
        {"forecourt.json", [](const std::string& p) { EXPECT_EQ(GamePlaySettings::Load(p).MaxCarsToSpawn, 3); }},
        {"hud.json", [](const std::string& p) { EXPECT_EQ(StationHudSettings::Load(p).Seconds("Objective", 0), 20); }},
        {"hud_tutorial.json", [](const std::string& p) { EXPECT_EQ(TutorialSettings::Load(p).hands.size(), TutorialSettings::Defaults().hands.size()); }},
        {"frontend.json", [](const std::string& p) { EXPECT_EQ(FrontendTexts::Load(p).Get("menu.play"), "PLAY"); }},
        {"ads.json", [](const std::string& p) { rs::AdsConfig::Load(p); }},
        {"device.json", [](const std::string& p) { rs::DeviceSettings::Load(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Makes a directory bearing the settings file's name, so the path exists but cannot be
        // read as a file.
        fs::create_directories(dir / c.file);
        // Built afresh for each case, so the count below covers a single load.
        rs::LogCapture log;
        c.load((dir / c.file).string());
        EXPECT_EQ(log.CountContaining(rs::LogLevel::Warning, "not a regular file"), 1);
    }
}

// The defaults are the shipped files themselves, so they cannot drift from them.
TEST_F(HostileSettingsTest, TheBuiltInValuesAreTheShippedFiles) {
    rs::testing::ExpectLogLine("could not be read (no such file)");
    rs::testing::ExpectLogLine("should be a number; kept");
    const GamePlaySettings shipped = GamePlaySettings::Load(), built = GamePlaySettings::Defaults();
    EXPECT_EQ(built.texts, shipped.texts);
    EXPECT_EQ(built.presetAmounts, shipped.presetAmounts);
    // Cars are compared by number alone, the texts and preset amounts by content.
    ASSERT_EQ(built.cars.size(), shipped.cars.size());
    EXPECT_EQ(StationHudSettings::Defaults().texts, StationHudSettings::Load().texts);
    EXPECT_EQ(TutorialSettings::Defaults().hands.size(), TutorialSettings::Load().hands.size());
    // SetUp left the directory empty, so this path leads to no file and the texts have to come
    // from the built-in values.
    const FrontendTexts texts = FrontendTexts::Load(dir / "missing.json");
    EXPECT_EQ(texts.Get("exit.message"), FrontendTexts::Load().Get("exit.message"));
    EXPECT_EQ(texts.tips(), FrontendTexts::Load().tips());
    // A bad field in a platform settings file keeps the shipped value and says which.
    rs::LogCapture log;
    // The capture starts after the missing file was loaded, which keeps that warning out of these
    // counts. The field is nested, and the warning is expected to name it by its dotted path.
    const std::string path = (dir / "ads.json").string();
    std::ofstream(path) << R"({"fullScreen": {"rewardedSeconds": "long"}})";
    // Compared with what the shipped file gives, while the last check also pins the value written
    // in the warning, 15.0.
    EXPECT_EQ(rs::AdsConfig::Load(path).rewardedSeconds, rs::AdsConfig::Load(rs::AdsConfig::DefaultPath()).rewardedSeconds);
    EXPECT_EQ(log.CountContaining(rs::LogLevel::Warning, "'fullScreen.rewardedSeconds'"), 1);
    EXPECT_EQ(log.CountContaining(rs::LogLevel::Warning, "kept 15.0"), 1);
}

// Range checks have to look at the number as written. 4294967297 is 2^32 + 1, which becomes 1 in a
// 32-bit int, and 1 lies within the allowed 1 to 3, so a check made after the conversion would
// accept it. The larger numbers exceed what a float holds (about 3.4e38), or, like 1e30 litres,
// fit a float but not the allowed range.
TEST_F(HostileSettingsTest, ValuesOutOfRangeAreCheckedBeforeNarrowingAndTheBuiltInOneKept) {
    rs::testing::ExpectLogLine("GamePlay settings: MaxCarsToSpawn must be");
    rs::testing::ExpectLogLine("that is not a whole number of litres from");
    rs::testing::ExpectLogLine("GamePlay settings: TotalCapacity must be from");
    rs::testing::ExpectLogLine("GamePlay settings: presetAmounts must be whole litres from");
    rs::testing::ExpectLogLine("GamePlay settings: interactionReach must be from");
    rs::testing::ExpectLogLine("colour must be [r, g, b] from");
    rs::testing::ExpectLogLine("HUD settings: selfClosingSeconds.Objective is not a whole number of seconds from");
    rs::testing::ExpectLogLine("Tutorial settings:");
    rs::testing::ExpectLogLine("must be a non-empty list of");
    // A check must load its file just once, because the loop allows a single warning for the whole
    // case.
    struct Case {
        const char* name;
        const char* json;
        const char* warning;  // part of the one warning
        std::function<void(const std::string&)> check;
    };
    // How much is dropped differs by field. A bad fuelDemand entry goes alone, leaving {20}, and a
    // bad colour leaves its car in place, but one bad preset or hand brings back the whole
    // built-in list. In the self-closing case 4294967316 is 2^32 + 20 and would wrap to 20, the
    // very value that is kept, so there the warning is what tells a refusal from a wrapped number.
    const Case cases[] = {
        {"MaxCarsToSpawn wrapping to 1", R"({"MaxCarsToSpawn": 4294967297})", "MaxCarsToSpawn must be 1 to 3",
         [](const std::string& p) { EXPECT_EQ(GamePlaySettings::Load(p).MaxCarsToSpawn, 3); }},
        {"MaxCarsToSpawn past 2^64", R"({"MaxCarsToSpawn": 18446744073709551617})", "MaxCarsToSpawn must be 1 to 3",
         [](const std::string& p) { EXPECT_EQ(GamePlaySettings::Load(p).MaxCarsToSpawn, 3); }},
        {"a car demand whose price overflows",
         R"({"cars": [{"name": "Tanker", "fuelDemand": [500000000, 20]}]})", "demand 500000000",
         [](const std::string& p) { EXPECT_EQ(GamePlaySettings::Load(p).cars.at(0).fuelDemand, std::vector<float>{20.0f}); }},
        {"a tank of 1e30 litres", R"({"TotalCapacity": 1e30})", "TotalCapacity must be from 1 to",
         [](const std::string& p) { EXPECT_EQ(GamePlaySettings::Load(p).TotalCapacity, 500.0f); }},
        {"a preset wrapping to 1", R"({"presetAmounts": [50, 4294967297]})", "presetAmounts must be whole litres",
         [](const std::string& p) { EXPECT_EQ(GamePlaySettings::Load(p).presetAmounts, (std::vector<int>{50, 100, 200, 300})); }},
        {"a reach of 1e300 m", R"({"interactionReach": 1e300})", "interactionReach must be from",
         [](const std::string& p) { EXPECT_EQ(GamePlaySettings::Load(p).interactionReach, 3.0f); }},
        {"a colour beyond float range", R"({"cars": [{"name": "Van", "colour": [1e300, 0, 0], "fuelDemand": [5]}]})",
         "colour must be [r, g, b] from 0 to 1", [](const std::string& p) { EXPECT_EQ(GamePlaySettings::Load(p).cars.at(0).colour.x, 0.8f); }},
        {"self-closing seconds wrapping", R"({"selfClosingSeconds": {"Objective": 4294967316}})", "selfClosingSeconds.Objective",
         [](const std::string& p) { EXPECT_EQ(StationHudSettings::Load(p).Seconds("Objective", 0), 20); }},
        {"marker spacing 1e300", R"({"markerSpacing": 1e300})", "'markerSpacing' must be from",
         [](const std::string& p) { EXPECT_EQ(TutorialSettings::Load(p).markerSpacing, 1.5f); }},
        {"a hand placed at 1e39", R"({"hands": [{"text": "Go", "position": [1e39, 0]}]})", "'hands' must be",
         [](const std::string& p) { EXPECT_EQ(TutorialSettings::Load(p).hands.size(), TutorialSettings::Defaults().hands.size()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is written again for each case; opening it for output empties it first.
        const std::string path = Write("settings.json", c.json);
        rs::LogCapture log;
        c.check(path);
        // The first count shows that the right field was named, the second that nothing else was
        // complained of.
        EXPECT_EQ(log.CountContaining(rs::LogLevel::Warning, c.warning), 1);
        EXPECT_EQ(log.CountLevel(rs::LogLevel::Warning), 1) << "one warning";
    }
}

}  // namespace
