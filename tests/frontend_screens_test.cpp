// The screens as a player meets them: buttons found by their contract names and pressed as a
// finger would, keys and the gamepad moving between them, the loading bars filling.
#include "core/GameManager.h"
#include "engine_test_support.h"
#include "frontend/MainMenueHandler.h"
#include "frontend/MenuNavigator.h"
#include "platform/automation/ObjectPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameBoot.h"

namespace {

using rs::testing::EngineTest;

// Tests here drive scenes through the engine: an object is looked up by path, pressed or keyed,
// and the result is read back after a frame has run.
class FrontendScreensTest : public EngineTest {
protected:
    void SetUp() override {
        // The play button needs a scene called GamePlay to aim at; an empty one is registered just
        // when none exists, so a registered one is not replaced.
        if (!rs::SceneManager::IsRegistered("GamePlay")) rs::SceneManager::Register("GamePlay", [](rs::Scene&) {});
    }
    GameObject* Find(const std::string& path) { return rs::ObjectPath::Find(engine, path); }
    // A path that finds nothing reads as inactive, so a true result proves the object exists while
    // a false one does not.
    bool Active(const std::string& path) {
        GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    // A failed ASSERT returns from this helper alone and the calling test runs on. The frame after
    // the press lets its effects, such as a scene change, take place before the caller looks.
    void Click(const std::string& name) {
        GameObject* o = Find("//" + name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_NE(o->GetComponent<rs::Button>(), nullptr) << name;
        EXPECT_TRUE(o->GetComponent<rs::Button>()->Click()) << name;
        engine.StepFrames(1);
    }
    // A key tapped for one frame, as a player's press.
    void Tap(const std::string& key) {
        // Down and up each get a frame of their own, so two taps in a row read as two presses and
        // not as one held key.
        engine.input().SetKey(key, true);
        engine.StepFrames(1);
        engine.input().SetKey(key, false);
        engine.StepFrames(1);
    }
    // Skips the boot's loading wait: the survivors are created first, then the menu is loaded
    // directly and given one frame.
    void OpenMenu() {
        GameBoot::CreateSurvivors();
        ASSERT_TRUE(engine.scenes().LoadNow("MainManu"));
        engine.StepFrames(1);
    }
    // The result of the lookup is used at once, so the panel must be in the loaded scene.
    MenuNavigator* Navigator(const std::string& panel) { return Find("//" + panel)->GetComponent<MenuNavigator>(); }
    // No selection gives an empty name, so comparing with a button's name also fails when nothing
    // is focused.
    std::string Focused(const std::string& panel) {
        rs::Button* b = Navigator(panel)->Selected();
        return b ? b->gameObject().name : "";
    }
};

TEST_F(FrontendScreensTest, EveryMenuButtonCarriesItsOperationsName) {
    OpenMenu();
    for (const char* name : {"PressedPlayButton", "PrivacyPolicy", "MoreGames", "RateUs", "Setting", "SettingCancel",
                             "Exit", "ExitYes", "ExitCancel", "SoundOn", "SoundOf", "MusicOn", "MusicOf", "WatchVideoAd"}) {
        GameObject* o = Find("//" + std::string(name));
        ASSERT_NE(o, nullptr) << name;
        EXPECT_NE(o->GetComponent<rs::Button>(), nullptr) << name;
    }
    // These names need only exist; unlike the list above, no Button is asked of them.
    for (const char* field : {"SettingPanal", "SOn", "SOf", "MOn", "MOf", "ExitPanal", "GunSelection", "MainMenu"})
        EXPECT_NE(Find("//" + std::string(field)), nullptr) << field;
}

TEST_F(FrontendScreensTest, PressingThroughTheMenuAsAFingerWould) {
    OpenMenu();
    Click("Setting");
    EXPECT_TRUE(Active("//SettingPanal"));
    // SOn and SOf are shown in turn: pressing SoundOf hides the first and shows the second. MOn
    // and MOf follow MusicOf in the same way.
    Click("SoundOf");
    EXPECT_FALSE(Active("//SOn"));
    EXPECT_TRUE(Active("//SOf"));
    Click("MusicOf");
    EXPECT_FALSE(Active("//MOn"));
    EXPECT_TRUE(Active("//MOf"));
    Click("SettingCancel");
    EXPECT_FALSE(Active("//SettingPanal"));

    Click("Exit");
    EXPECT_TRUE(Active("//ExitPanal"));
    Click("ExitCancel");
    EXPECT_FALSE(Active("//ExitPanal"));

    // Play does not enter the game directly. Loading becomes the active scene, and the scene
    // wanted after it waits in the manager's SceneName.
    Click("PressedPlayButton");
    EXPECT_EQ(engine.scenes().activeScene().name(), "Loading");
    EXPECT_EQ(GameManager::Instance->SceneName, "GamePlay");
}

TEST_F(FrontendScreensTest, KeysMoveTheFocusAndEnterPressesWithoutFallingThroughToTheNextPanel) {
    OpenMenu();
    EXPECT_FALSE(Navigator("MainMenu")->focusVisible) << "no focus shown until a key is used";
    Tap("down");
    EXPECT_TRUE(Navigator("MainMenu")->focusVisible);
    EXPECT_EQ(Focused("MainMenu"), "PressedPlayButton") << "the first press only shows the focus";
    EXPECT_TRUE(Active("//PressedPlayButton/Focus"));
    Tap("down");
    EXPECT_EQ(Focused("MainMenu"), "Setting");
    EXPECT_FALSE(Active("//PressedPlayButton/Focus"));

    Tap("return");
    EXPECT_TRUE(Active("//SettingPanal"));
    EXPECT_TRUE(Active("//SOn")) << "the Enter that opened the panel did not also press its first switch";
    EXPECT_EQ(Focused("SettingPanal"), "SoundOn");
    EXPECT_TRUE(Active("//SoundOn/Focus")) << "opened from the keyboard, the panel shows its focus at once";
    EXPECT_FALSE(Active("//Setting/Focus")) << "the menu behind lets go of it";
    // S moves down like the arrow and Space presses like Enter, so the focus leaves SoundOn and
    // the button pressed turns the sound off.
    Tap("s");
    Tap("space");
    EXPECT_FALSE(Active("//SOn"));
    EXPECT_TRUE(Active("//SOf"));
    Tap("escape");
    EXPECT_FALSE(Active("//SettingPanal"));
    EXPECT_EQ(engine.scenes().activeScene().name(), "MainManu") << "closing the panel pressed nothing behind it";

    // Escape has two meanings: with a panel open it closes that panel, and with none open it
    // brings up the exit card.
    Tap("escape");
    EXPECT_TRUE(Active("//ExitPanal")) << "Escape on the menu asks whether to leave";
    Tap("return");
    EXPECT_FALSE(Active("//ExitPanal")) << "the exit card's focus starts on STAY";
    EXPECT_FALSE(engine.quitRequested());
}

TEST_F(FrontendScreensTest, GamepadStickAndButtonsDriveTheMenuToo) {
    rs::UiSystem::Of(engine);  // lay the screen out, so the focus moves by where buttons sit
    OpenMenu();
    // The stick is centred for a frame after each push, so the next push counts as a new step.
    auto flick = [&](glm::vec2 stick) {
        engine.input().SetGamepadStick(0, stick);
        engine.StepFrames(1);
        engine.input().SetGamepadStick(0, glm::vec2(0.0f));
        engine.StepFrames(1);
    };
    // Negative y is down. As with the keys, the first push only shows the focus on
    // PressedPlayButton and the second moves it to Setting.
    flick({0.0f, -1.0f});
    flick({0.0f, -1.0f});
    EXPECT_EQ(Focused("MainMenu"), "Setting");
    flick({1.0f, 0.0f});
    EXPECT_EQ(Focused("MainMenu"), "RateUs") << "right of SETTINGS";
    flick({0.0f, -1.0f});
    EXPECT_EQ(Focused("MainMenu"), "PrivacyPolicy") << "under RATE US";
    flick({0.0f, -1.0f});
    EXPECT_EQ(Focused("MainMenu"), "Exit");
    flick({0.0f, 1.0f});
    flick({0.0f, 1.0f});
    flick({0.0f, 1.0f});
    EXPECT_EQ(Focused("MainMenu"), "PressedPlayButton");

    // The focus starts on PressedPlayButton, and ten frames of a held stick should take it one
    // step, to Setting.
    engine.input().SetGamepadStick(0, {0.0f, -0.9f});
    for (int i = 0; i < 10; ++i) engine.StepFrames(1);
    engine.input().SetGamepadStick(0, glm::vec2(0.0f));
    engine.StepFrames(1);
    EXPECT_NE(Focused("MainMenu"), "MoreGames") << "a held stick moves one step, not one per frame";

    // The setting panel opening proves that the focus stopped on Setting, which the check above
    // leaves open.
    engine.input().SetGamepadButton("a", true);
    engine.StepFrames(1);
    engine.input().SetGamepadButton("a", false);
    engine.StepFrames(1);
    EXPECT_TRUE(Active("//SettingPanal"));
}

TEST_F(FrontendScreensTest, LoadingBarsFillOverTheirWaitInRealTime) {
    ASSERT_TRUE(GameBoot::Open(engine, ""));
    engine.StepFrames(1);
    auto* bar = Find("//LoadingLine")->GetComponent<rs::FillImage>();
    // Scaled time all but stops here, so a bar driven by it would hardly move; filling on schedule
    // shows that the wait runs on real time.
    engine.time().timeScale = 0.001f;
    // Half full after 4.5 s means a wait of about 9 s. At 4.5 + 4.3 = 8.8 s the bar is at 8.8 / 9
    // = 0.978, and the 0.5 s further on makes 9.3 s, past the end, so the menu is up.
    engine.AdvanceSeconds(4.5);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.02f);
    engine.AdvanceSeconds(4.3);
    EXPECT_NEAR(bar->fillAmount, 0.98f, 0.02f);
    engine.time().timeScale = 1.0f;

    engine.AdvanceSeconds(0.5);
    ASSERT_EQ(engine.scenes().activeScene().name(), "MainManu");
    Click("PressedPlayButton");
    // Looked up afresh, since the earlier pointer belongs to the boot screen's bar. Half full at
    // 7.5 s means this wait is about 15 s.
    auto* loadingBar = Find("//LoadingLine")->GetComponent<rs::FillImage>();
    EXPECT_LT(loadingBar->fillAmount, 0.01f);
    engine.AdvanceSeconds(7.5);
    EXPECT_NEAR(loadingBar->fillAmount, 0.5f, 0.02f);
    EXPECT_EQ(Find("//sceneName")->GetComponent<rs::Text>()->text.empty(), false);
}

}  // namespace
