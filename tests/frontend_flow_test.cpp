// The front end's scene flow on the manual clock: start screen, main menu, loading screen.
#include "ads/AdmobAds.h"
#include "core/GameManager.h"
#include "core/PersistentDataManager.h"
#include "engine_test_support.h"
#include "frontend/MainMenueHandler.h"
#include "scenes/GameBoot.h"

namespace {

using rs::testing::EngineTest;

class FrontendFlowTest : public EngineTest {
protected:
    void SetUp() override {
        // The station scene is someone else's; a bare one stands in until it is built.
        if (!rs::SceneManager::IsRegistered("GamePlay")) rs::SceneManager::Register("GamePlay", [](rs::Scene&) {});
    }
    std::string Active() { return engine.scenes().activeScene().name(); }
    // Enters the loading screen directly, without going through the menu. The survivors come first
    // because the next line needs the game manager, and the name is set before the load so that it
    // is in place whenever the screen reads it.
    void OpenLoadingFor(const std::string& next) {
        GameBoot::CreateSurvivors();
        GameManager::Instance->SceneName = next;
        ASSERT_TRUE(engine.scenes().LoadNow("Loading"));
    }
};

TEST_F(FrontendFlowTest, StartOpensTheMenuAfterNineSecondsAndPlayReachesTheStationFifteenLater) {
    ASSERT_TRUE(GameBoot::Open(engine, ""));
    EXPECT_EQ(Active(), "Start");
    ASSERT_TRUE(GameManager::Instance);
    ASSERT_TRUE(PersistentDataManager::instance);

    // The two advances add up to 9.1 s, so the change of scene is pinned between 8.9 s and 9.1 s.
    engine.AdvanceSeconds(8.9);
    EXPECT_EQ(Active(), "Start") << "the menu loaded long ago, but waits for the full 9 s";
    engine.AdvanceSeconds(0.2);
    EXPECT_EQ(Active(), "MainManu");
    // Being in the persistent scene is what lets the manager, and the SceneName it carries,
    // outlast each change of scene.
    EXPECT_EQ(GameManager::Instance->gameObject().scene(), &engine.scenes().persistentScene());
    EXPECT_TRUE(PersistentDataManager::instance) << "the saved-data manager survives the start screen";

    ASSERT_TRUE(MainMenueHandler::Instance);
    MainMenueHandler::Instance->PressedPlayButton();
    EXPECT_EQ(GameManager::Instance->SceneName, "GamePlay");
    // The button only asks for the loading screen; the change is seen after a frame has run.
    engine.StepFrames(1);
    EXPECT_EQ(Active(), "Loading");

    engine.AdvanceSeconds(14.9);
    EXPECT_EQ(Active(), "Loading");
    engine.AdvanceSeconds(0.2);
    EXPECT_EQ(Active(), "GamePlay");
    EXPECT_EQ(engine.FindObjectsOfType<GameManager>().size(), 1u);
}

TEST_F(FrontendFlowTest, LoadingBackToTheMenuTakesTwelveSeconds) {
    OpenLoadingFor("MainManu");
    engine.StepFrames(1);
    Ref<AdmobAds> admob = AdmobAds::Instance();
    EXPECT_TRUE(admob->LargebannerView) << "the loading screen shows its large banner";
    // Kept to compare identity: the same top banner must still be there at 11.9 s, and a different
    // one by 12.1 s.
    const auto top = admob->bannerView;
    engine.AdvanceSeconds(11.9);
    EXPECT_EQ(Active(), "Loading");
    EXPECT_EQ(admob->bannerView, top);
    engine.AdvanceSeconds(0.2);
    EXPECT_EQ(Active(), "MainManu");
    EXPECT_NE(admob->bannerView, top) << "the top banner comes back as the screen ends";
}

TEST_F(FrontendFlowTest, LoadingWithAnyOtherSceneNameOpensNothing) {
    // "gameplay" differs from the station's name only in case, so this also shows that the match
    // is exact.
    for (const char* name : {"", "Garage", "gameplay", "Loading"}) {
        SCOPED_TRACE(name);
        OpenLoadingFor(name);
        // Capturing starts after the screen is open, so only messages from the wait itself are
        // counted. The 30 s that follow outlast both the 12 s and the 15 s wait.
        LogCapture log;
        engine.AdvanceSeconds(30.0);
        EXPECT_EQ(Active(), "Loading");
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << "nothing is even asked for";
    }
}

TEST_F(FrontendFlowTest, WaitsAreRealTimeWhateverTheTimeScale) {
    ASSERT_TRUE(GameBoot::Open(engine, "Start"));
    // At this scale 9.1 s of real time is only 0.0091 s of game time, so a wait on game time would
    // still be on the start screen. The zero scale further down would hold such a wait for ever.
    engine.time().timeScale = 0.001f;
    engine.AdvanceSeconds(9.1);
    EXPECT_EQ(Active(), "MainManu");

    OpenLoadingFor("GamePlay");
    engine.time().timeScale = 0.0f;
    engine.AdvanceSeconds(15.1);
    EXPECT_EQ(Active(), "GamePlay");
}

}  // namespace
