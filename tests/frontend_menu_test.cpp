// The main menu's operations and its rate-us prompt.
#include "core/GameManager.h"
#include "engine_test_support.h"
#include "frontend/MainMenuRateUsHandler.h"
#include "frontend/MainMenueHandler.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/GameBoot.h"

namespace {

using rs::testing::EngineTest;

class MainMenuTest : public EngineTest {
protected:
    // Opens the menu as the game reaches it: the run's survivors first, then one frame so
    // every Start has run.
    MainMenueHandler& OpenMenu() {
        GameBoot::CreateSurvivors();
        EXPECT_TRUE(engine.scenes().LoadNow("MainManu"));
        engine.StepFrames(1);
        return *MainMenueHandler::Instance;
    }
    MainMenuRateUsHandler* Prompt() { return engine.FindObjectOfType<MainMenuRateUsHandler>(); }
};

TEST_F(MainMenuTest, RateUsPromptComesOnEveryThirdOpeningAndTheCounterRestarts) {
    // A fresh install: no counter stored yet.
    std::vector<bool> shown;
    for (int opening = 1; opening <= 7; ++opening) {
        OpenMenu();
        shown.push_back(static_cast<bool>(Prompt()->Rateusdialogue));
        if (shown.back()) {
            EXPECT_FLOAT_EQ(engine.time().timeScale, 0.001f);
            EXPECT_EQ(Prompt()->Rateusdialogue->name, "Rateusdialogue");
            EXPECT_EQ(rs::PlayerPrefs::GetInt("MainmenuRateusCount", -1), 0) << "the counter restarts";
            engine.time().timeScale = 1.0f;
        }
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true, false}));
    EXPECT_EQ(rs::PlayerPrefs::GetInt("MainmenuRateusCount", -1), 1);

    // "Rated" does not silence this prompt, only the station's.
    rs::PlayerPrefs::SetInt("Rated", 1);
    rs::PlayerPrefs::SetInt("MainmenuRateusCount", 2);
    OpenMenu();
    EXPECT_TRUE(Prompt()->Rateusdialogue);
    EXPECT_EQ(Prompt()->mainmenurateuscount, 2);
}

TEST_F(MainMenuTest, PanelsOpenAndCloseAndSwitchesShowTheirState) {
    MainMenueHandler& menu = OpenMenu();
    EXPECT_FALSE(menu.SettingPanal->activeSelf());
    menu.Setting();
    EXPECT_TRUE(menu.SettingPanal->activeSelf());

    menu.SoundOf();
    EXPECT_FALSE(menu.SOn->activeSelf());
    EXPECT_TRUE(menu.SOf->activeSelf());
    EXPECT_FALSE(GameManager::Instance->SoundStop);
    menu.SoundOn();
    EXPECT_TRUE(menu.SOn->activeSelf());
    EXPECT_FALSE(menu.SOf->activeSelf());
    EXPECT_TRUE(GameManager::Instance->SoundStop) << "set by the on button, as the game has always done";

    menu.MusicOf();
    EXPECT_FALSE(menu.MOn->activeSelf());
    EXPECT_TRUE(menu.MOf->activeSelf());
    menu.MusicOn();
    EXPECT_TRUE(menu.MOn->activeSelf());
    EXPECT_FALSE(menu.MOf->activeSelf());

    menu.SettingCancel();
    EXPECT_FALSE(menu.SettingPanal->activeSelf());

    menu.Exit();
    EXPECT_TRUE(menu.ExitPanal->activeSelf());
    menu.ExitCancel();
    EXPECT_FALSE(menu.ExitPanal->activeSelf());
    engine.StepFrames(1);
    EXPECT_FALSE(engine.quitRequested());
}

TEST_F(MainMenuTest, ExitYesLeavesThroughTheQuitPathWithTheSaves) {
    MainMenueHandler& menu = OpenMenu();
    EXPECT_FALSE(rs::PlayerPrefs::HasKey("GameData"));
    menu.Exit();
    menu.ExitYes();
    engine.StepFrames(1);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_TRUE(rs::PlayerPrefs::HasKey("GameData")) << "the saved-data manager wrote its record on the way out";
}

TEST_F(MainMenuTest, MenuStartClearsTheReturnFlagAndOnlyTheFirstHandlerIsPublished) {
    GameBoot::CreateSurvivors();
    GameManager::Instance->GamePlayToMainManu = true;
    MainMenueHandler& menu = OpenMenu();
    EXPECT_FALSE(GameManager::Instance->GamePlayToMainManu);

    auto* second = GameObject::Create("Second")->AddComponent<MainMenueHandler>();
    EXPECT_EQ(MainMenueHandler::Instance.get(), &menu);
    EXPECT_TRUE(second->IsAlive());
}

}  // namespace
