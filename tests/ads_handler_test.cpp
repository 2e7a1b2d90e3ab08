// The ad handler's choices between the two networks, "RemoveAds", the reward grants and the
// quit path, driven through the real wrappers and the stand-in SDKs on the manual clock.
#include "ads_test_support.h"
#include "log_expectations_support.h"

namespace {

using rs::testing::AdsTest;

// AdMob's own interstitial never fills here, so every request meets "no AdMob interstitial".
class FallbackTest : public AdsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FallbackTest, AdmobThenOrrinWithoutAnAdmobInterstitialFallsBackOrDoesNothing) {
    // The lines of both parameter runs are announced up front, although a single run may write
    // only one of them.
    rs::testing::ExpectLogLine("No fill for placement");
    rs::testing::ExpectLogLine("IsAd Loaded");
    const bool orrinFills = GetParam();
    config.admobTestAds = false;        // own unit ids, which do not fill
    config.orrinTestMode = orrinFills;  // test mode always fills; otherwise the fill rate (0) rules
    StartAds();
    LoadEverything();
    // Both starting conditions are asserted, so a wrong setup stops the test here instead of
    // passing as a fallback.
    ASSERT_FALSE(admob().IsInterstitialLoaded());
    ASSERT_EQ(orrin().isAdLoaded, orrinFills);

    LogCapture log;
    handler().AdmobThenOrrin();
    if (orrinFills) {
        EXPECT_EQ(showingNetwork(), "Orrin");
        EXPECT_EQ(showingFormat(), "Interstitial");
        EXPECT_EQ(log.Count(LogLevel::Info, "Showing Ad: New_inerstitial_june"), 1);
    } else {
        EXPECT_FALSE(overlay().coversGame());
        // Searches for the common beginning of the line, so a show attempt for any unit would be
        // noticed.
        EXPECT_EQ(log.CountContaining(LogLevel::Info, "Showing Ad"), 0);
    }
}
// Bool() runs the test twice, with false and with true: once without a loaded ad in the second
// network and once with one.
INSTANTIATE_TEST_SUITE_P(OrrinLoadedOrNot, FallbackTest, ::testing::Bool());

TEST_F(AdsTest, AdmobThenOrrinPrefersAdmobAndReplacesItsInterstitialAfterShowing) {
    StartAds();
    LoadEverything();
    ASSERT_TRUE(admob().IsInterstitialLoaded());
    // Kept for the last check, which must see a new ad and not the spent one still in place.
    const auto first = admob().interstitialAd;

    LogCapture log;
    handler().AdmobThenOrrin();
    EXPECT_EQ(showingNetwork(), "AdMob");
    EXPECT_FALSE(admob().IsInterstitialLoaded()) << "a shown ad is spent";
    // The ad is never closed in this test, so the preload is timed from the showing. 1.4 s and 1.4
    // + 0.2 = 1.6 s bracket the 1.5 s delay.
    Run(1.4);
    EXPECT_EQ(log.Count(LogLevel::Info, "Requesting Interstitial ad."), 0) << "the preload waits 1.5 s";
    Run(0.2);
    EXPECT_EQ(log.Count(LogLevel::Info, "Requesting Interstitial ad."), 1);
    Run(1.0);
    EXPECT_TRUE(admob().IsInterstitialLoaded());
    EXPECT_NE(admob().interstitialAd, first);
}

TEST_F(AdsTest, RemoveAdsSuppressesInterstitialsAndTheAppOpenPromptButNotBannersOrRewardedVideos) {
    rs::testing::ExpectLogLine("IsAd Loaded True");
    StartAds();
    LoadEverything();
    PlayerPrefs::SetInt("RemoveAds", 1);
    // Every suppressed format is asserted ready first; otherwise nothing would show for lack of an
    // ad, and the test would prove nothing about "RemoveAds".
    ASSERT_TRUE(admob().IsInterstitialLoaded());
    ASSERT_TRUE(orrin().isAdLoaded);
    ASSERT_TRUE(admob().IsAppOpenAdAvailable());

    handler().AdmobThenOrrin();
    handler().ShowOrrinAd();
    handler().InvokedAdmobOnly();
    handler().ShowAppOpenAd();
    // Long enough for delayed showings as well: the app-open prompt, for one, brings up its ad
    // within 0.95 s when it is allowed to.
    Run(2.0);
    EXPECT_FALSE(overlay().coversGame());
    EXPECT_FALSE(handler().AppopenAdDialog->activeSelf());
    EXPECT_TRUE(admob().IsInterstitialLoaded()) << "nothing was shown";

    handler().ShowBannerOnTop();
    Run(1.0);
    EXPECT_EQ(overlay().visibleBannerCount(), 1u);

    handler().ShowRewardedVideo();
    EXPECT_EQ(showingNetwork(), "AdMob");
    EXPECT_EQ(showingFormat(), "Rewarded");
}

TEST_F(AdsTest, BackToBackRewardedVideosFallThroughToTheSecondNetworkDuringTheReload) {
    StartAds();
    LoadEverything();
    ASSERT_TRUE(admob().isRewardedAdLoaded());
    ASSERT_TRUE(orrin().isRewardedAdLoaded);

    handler().ShowRewardedVideo();
    ASSERT_EQ(showingNetwork(), "AdMob");
    ASSERT_TRUE(WatchAndClose(15.0));
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 50);

    // Called with no time in between, so AdMob's video is spent and its reload has not even been
    // requested.
    handler().ShowRewardedVideo();
    EXPECT_EQ(showingNetwork(), "Orrin") << "AdMob's next video is not there until 1 s plus its load";
    ASSERT_TRUE(WatchAndClose(15.0));
    // Both networks grant the same amount: 50 from the first video and 50 from this one.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 100);

    // Watching the second video took 15 s, which covers the 1 s delay and the load that the first
    // grant started.
    EXPECT_TRUE(admob().isRewardedAdLoaded()) << "the preload after the first grant has landed by now";
    handler().ShowRewardedVideo();
    EXPECT_EQ(showingNetwork(), "AdMob");
}

TEST_F(AdsTest, FirstRewardOnAFreshInstallDependsOnTheInventoryDefault) {
    struct Case {
        bool inventoryWroteDefault;
        int expected;
    };
    for (const Case c : {Case{false, 50}, Case{true, 550}}) {
        // Clears the previous case's balance, so that each case starts like a fresh install.
        PlayerPrefs::DeleteAll();
        if (c.inventoryWroteDefault) PlayerPrefs::SetInt("TotalCoins", 500);
        RewardsScript::Instance()->GiveReward();
        // A missing key counts as 0, giving 0 + 50 = 50; with the default already written it is
        // 500 + 50 = 550.
        EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), c.expected) << "default written: " << c.inventoryWroteDefault;
    }
    RewardsScript::Instance()->coins = 1000;
    RewardsScript::Instance()->GiveReward_Orrin();
    // Carries on from the second case: 550 + 50 = 600. Had `coins` been used, the balance would be
    // 1550.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 600) << "always 50, whatever `coins` holds";
}

TEST_F(AdsTest, RewardGrantSchedulesTheAdmobPreloadOneSecondLater) {
    StartAds();
    LogCapture log;
    RewardsScript::Instance()->GiveReward();
    // 0.95 s and 0.95 + 0.1 = 1.05 s bracket the one-second delay from both sides.
    Run(0.95);
    EXPECT_EQ(log.Count(LogLevel::Info, "Requesting Rewarded ad."), 0);
    Run(0.1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Requesting Rewarded ad."), 1);
}

TEST_F(AdsTest, QuitApplicationDoesNothingOnMotoDevicesOrWithoutAModelName) {
    // The names vary the case of "moto" and its place in the text, so only a search that ignores
    // case and position blocks them all. The last entry is the missing name.
    const char* blocked[] = {"moto g(8)", "MOTO E", "Motorola Edge 30", "XT2041-mOtO", ""};
    // With no readable model file and an empty fallback, the empty name below cannot be filled in
    // from the machine that runs the test.
    deviceSettings.modelFile = "/nonexistent/product_name";
    deviceSettings.modelFallback = "";
    StartAds();
    rs::SceneManager::Register("Station", [](rs::Scene&) { GameObject::Create("Pump"); });
    engine.scenes().LoadNow("Station");
    for (const char* model : blocked) {
        device->SetDeviceModel(model);
        handler().QuitApplication();
        // The quit request comes a frame after the scene change, so a frame has to pass before its
        // absence counts.
        engine.StepFrames(1);
        EXPECT_FALSE(engine.quitRequested()) << "model '" << model << "'";
        EXPECT_EQ(engine.scenes().activeScene().name(), "Station") << "model '" << model << "'";
    }
}

TEST_F(AdsTest, QuitApplicationLeavesThroughAnEmptySceneAndQuits) {
    StartAds();
    rs::SceneManager::Register("Station", [](rs::Scene&) { GameObject::Create("Pump"); });
    engine.scenes().LoadNow("Station");
    // A reference into the scene, which reads false once the unloading has destroyed the pump.
    Ref<GameObject> pump = engine.scenes().activeScene().FindRoot("Pump");
    handler().QuitApplication();
    // The order matters: the empty scene is active at once, while the quit request waits for the
    // next frame, when the old scene's objects are gone.
    EXPECT_EQ(engine.scenes().activeScene().name(), "quit");
    EXPECT_FALSE(engine.quitRequested()) << "the unloading finishes first";
    engine.StepFrames(1);
    EXPECT_FALSE(pump);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_TRUE(made.handler) << "the handler itself survives scene loads";
}

TEST_F(AdsTest, CreationSetsFramePacingAndASecondHandlerStaysUnregistered) {
    rs::testing::ExpectLogLine("Already Instance defined");
    StartAds();
    EXPECT_EQ(device->vSyncCount(), 2);
    EXPECT_EQ(device->targetFrameRate(), 60);
    EXPECT_EQ(device->sleepTimeout(), rs::SleepTimeout::NeverSleep);

    LogCapture log;
    auto* second = GameObject::Create("AdsHandler copy")->AddComponent<AdsHandler>();
    EXPECT_EQ(log.Count(LogLevel::Error, "Already Instance defined"), 1);
    // The first handler keeps the shared instance, and the copy is not moved to the persistent
    // scene, so it stays an ordinary object of the scene it was created in.
    EXPECT_EQ(AdsHandler::Instance.get(), made.handler.get());
    EXPECT_NE(second->gameObject().scene(), &engine.scenes().persistentScene());
}

TEST_F(AdsTest, AppOpenPromptShowsTheNoticeThenTheAd) {
    StartAds();
    LoadEverything();
    ASSERT_TRUE(admob().IsAppOpenAdAvailable());
    handler().ShowAppOpenAd();
    EXPECT_TRUE(handler().AppopenAdDialog->activeSelf());
    EXPECT_FALSE(overlay().coversGame());
    // The notice stands alone at 0.85 s; by 0.85 + 0.1 = 0.95 s it has closed and the ad has taken
    // its place.
    Run(0.85);
    EXPECT_FALSE(overlay().coversGame());
    Run(0.1);
    EXPECT_FALSE(handler().AppopenAdDialog->activeSelf());
    EXPECT_EQ(showingFormat(), "AppOpen");
}

}  // namespace
