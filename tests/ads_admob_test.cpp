// The AdMob wrapper against the stand-in SDK: test units, the staggered loading routine, the
// app-open ad's expiry, banners, rewards, status lines and the hand-over from the SDK's
// report thread to the main thread.
#include <chrono>
#include <mutex>
#include <set>

#include "ads_test_support.h"
#include "log_expectations_support.h"

namespace {

using rs::testing::AdsTest;
using namespace std::chrono_literals;

int LinesBefore(const LogCapture& log, std::string_view first, std::string_view second) {
    // 1 when `first` was written before `second`, 0 otherwise.
    int firstAt = -1, secondAt = -1, i = 0;
    for (const auto& line : log.Lines()) {
        // Only the first occurrence of each text counts; later repeats leave the stored position
        // alone.
        if (firstAt < 0 && line.text == first) firstAt = i;
        if (secondAt < 0 && line.text == second) secondAt = i;
        ++i;
    }
    // A missing second line gives 0 as well: secondAt stays -1, which cannot exceed a firstAt of 0
    // or more.
    return firstAt >= 0 && secondAt > firstAt ? 1 : 0;
}

TEST_F(AdsTest, TestModeReplacesEveryUnitIdAndEveryRequestUsesTestUnits) {
    StartAds();
    // The wrapper puts the test ids in place when it starts, so one frame has to pass before its
    // fields are read.
    engine.StepFrames(1);
    const std::string banner = "ca-app-pub-3940256099942544/6300978111";
    const std::string interstitial = "ca-app-pub-3940256099942544/1033173712";
    const std::string rewarded = "ca-app-pub-3940256099942544/5224354917";
    const std::string rewardedInterstitial = "ca-app-pub-3940256099942544/5354046379";
    const std::string appOpen = "ca-app-pub-3940256099942544/3419835294";
    // Each row pairs a field of the wrapper with the id it must hold. Both banner sizes share one
    // id, and so do the Android and iOS fields of each format.
    const std::pair<const std::string*, const std::string*> fields[] = {
        {&admob().BannerID, &banner},
        {&admob().LargeBannerID, &banner},
        {&admob().IOSBannerID, &banner},
        {&admob().IOSLargeBannerID, &banner},
        {&admob().AndroidInterstitalID, &interstitial},
        {&admob().IOSInterstitalID, &interstitial},
        {&admob().AndroidRewardedVideoID, &rewarded},
        {&admob().IOSRewardedVideoID, &rewarded},
        {&admob().AndroidRewarededInterstitalID, &rewardedInterstitial},
        {&admob().IOSRewarededInterstitalID, &rewardedInterstitial},
        {&admob().AndroidAppOpenID, &appOpen},
        {&admob().IOSAppOpenID, &appOpen},
    };
    for (const auto& [field, expected] : fields) EXPECT_EQ(*field, *expected);

    LoadEverything();
    // The loading routine covers only the interstitial, rewarded and app-open ads, so the banners
    // and the rewarded interstitial have to be requested by hand.
    admob().RequestBannerAd();
    admob().RequestLargeBannerAd();
    admob().RequestAndLoadRewardedInterstitialAd();
    Run(1.0);
    // The handles are asserted before they are used, because a format that has not loaded leaves a
    // null handle and the lines below would dereference it.
    ASSERT_TRUE(admob().interstitialAd && admob().rewardedAd && admob().appOpenAd && admob().rewardedInterstitialAd);
    EXPECT_EQ(admob().interstitialAd->GetAdUnitID(), interstitial);
    EXPECT_EQ(admob().rewardedAd->GetAdUnitID(), rewarded);
    EXPECT_EQ(admob().appOpenAd->GetAdUnitID(), appOpen);
    EXPECT_EQ(admob().rewardedInterstitialAd->GetAdUnitID(), rewardedInterstitial);
    // Expects one slot for the normal banner and one for the large one. Without this assertion the
    // loop below would pass on an empty list.
    ASSERT_EQ(overlay().banners().size(), 2u);
    for (const auto& slot : overlay().banners()) EXPECT_EQ(slot.unitId, banner);
}

TEST_F(AdsTest, StartConfiguresTheSdkWithTheSettingsTestDevice) {
    StartAds();
    engine.StepFrames(1);
    const auto configuration = MobileAds::GetRequestConfiguration();
    // Comparing whole vectors also fixes the order and rules out extra devices.
    EXPECT_EQ(configuration.TestDeviceIds, (std::vector<std::string>{"SIMULATOR", kHashedId}));
    EXPECT_EQ(configuration.tagForChildDirectedTreatment, TagForChildDirectedTreatment::Unspecified);
    EXPECT_TRUE(runtime->admob.iosPauseOnBackground);
}

TEST_F(AdsTest, LoadingRoutineIsStaggeredInGameTimeAndWaitsWhilePaused) {
    StartAds();
    LogCapture log;
    // Times in this test add up from here: the interstitial request falls between 0.6 s and 0.85
    // s, the rewarded one between 7.15 s and 7.45 s of game time.
    Run(0.6);  // initialisation has reported
    EXPECT_EQ(admob().statusText, "Requesting App Open ad.");
    EXPECT_EQ(log.Count(LogLevel::Info, "Initialization complete."), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Requesting Interstitial ad."), 0);
    Run(0.25);
    EXPECT_EQ(log.Count(LogLevel::Info, "Requesting Interstitial ad."), 1);

    // Thirty seconds is far more than the delay that remains, so a routine that waited in unscaled
    // time would have made its rewarded request during the pause.
    engine.time().timeScale = 0.0f;
    Run(30.0);
    EXPECT_EQ(log.Count(LogLevel::Info, "Requesting Rewarded ad."), 0) << "game time stands still";
    engine.time().timeScale = 1.0f;
    // The paused 30 s do not count: 0.85 + 6.3 = 7.15 s of game time, just short of the request.
    Run(6.3);
    EXPECT_EQ(log.Count(LogLevel::Info, "Requesting Rewarded ad."), 0);
    Run(0.3);
    EXPECT_EQ(log.Count(LogLevel::Info, "Requesting Rewarded ad."), 1);
    // Both loads have been reported by now; the app-open ad, requested first, must also be the
    // first to report.
    EXPECT_EQ(LinesBefore(log, "App Open ad loaded. Please background the app and return.", "Interstitial ad loaded."), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Requesting Rewarded Interstitial ad."), 0) << "never loaded by the game";
}

TEST_F(AdsTest, AppOpenAdOnReturnToForegroundHonoursExpiryAndIsShownOnlyOnce) {
    StartAds();
    // Pausing and resuming the engine plays the part of sending the app to the background and
    // coming back.
    engine.SetPaused(true);
    engine.SetPaused(false);
    Run(0.2);
    EXPECT_FALSE(overlay().coversGame()) << "none has loaded when the app comes up";

    LoadEverything();
    ASSERT_TRUE(admob().IsAppOpenAdAvailable());
    // Moves only the device's local clock, so the ad ages by four hours without any frames being
    // run. The limit itself already counts as expired.
    device->ShiftLocalClock(4h);
    EXPECT_FALSE(admob().IsAppOpenAdAvailable()) << "expired at exactly 4 hours";
    LogCapture log;
    engine.SetPaused(true);
    engine.SetPaused(false);
    Run(0.2);
    EXPECT_EQ(log.Count(LogLevel::Info, "App State is Background"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "App State is Foreground"), 1);
    EXPECT_FALSE(overlay().coversGame());

    // The net shift is now 4 h - 1 h = 3 h, so the same loaded ad is valid again and no new load
    // is needed.
    device->ShiftLocalClock(-1h);
    PlayerPrefs::SetInt("RemoveAds", 1);  // not consulted on return
    engine.SetPaused(true);
    engine.SetPaused(false);
    Run(0.2);
    EXPECT_EQ(showingFormat(), "AppOpen");
    ASSERT_TRUE(WatchAndClose(4.0));
    // The clock still stands at 3 h, so the ad is unavailable here because it was shown, not
    // because it expired.
    EXPECT_FALSE(admob().IsAppOpenAdAvailable()) << "spent once shown";

    engine.SetPaused(true);
    engine.SetPaused(false);
    Run(0.2);
    EXPECT_FALSE(overlay().coversGame()) << "the spent ad is not replaced";
}

TEST_F(AdsTest, RewardedInterstitialRewardGrantsNothing) {
    StartAds();
    LoadEverything();
    // This format has to be requested explicitly, since LoadEverything waits only on what the game
    // itself loads.
    admob().RequestAndLoadRewardedInterstitialAd();
    Run(1.0);
    LogCapture log;
    admob().ShowRewardedInterstitialAd();
    ASSERT_EQ(showingFormat(), "RewardedInterstitial");
    ASSERT_TRUE(WatchAndClose(15.0));
    // The count matches the wrapper's text exactly, spelling included, so changing the log line
    // means changing it here too.
    EXPECT_EQ(log.Count(LogLevel::Info, "Rewarded interstitial granded a reward: 10"), 1);
    // HasKey is stricter than comparing the balance with 0: it would also catch a grant that wrote
    // the key with an unchanged value.
    EXPECT_FALSE(PlayerPrefs::HasKey("TotalCoins"));
}

TEST_F(AdsTest, SkippedOrUnwatchedAdmobRewardedVideoGrantsNothing) {
    StartAds();
    LoadEverything();
    admob().ShowRewardedAd();
    // A refused close leaves the ad open and the watched time adds up: 3 s is too early for the
    // button, while 3 + 3 = 6 s is past it but short of the 15 s that earn the reward.
    ASSERT_FALSE(WatchAndClose(3.0)) << "no close button before 5 s";
    ASSERT_TRUE(WatchAndClose(3.0)) << "closed at 6 s of 15";
    // Gives a late reward report time to arrive, so that the missing key below means something.
    Run(2.0);
    EXPECT_FALSE(PlayerPrefs::HasKey("TotalCoins"));
    EXPECT_EQ(admob().statusText, "Rewarded ad closed.");
}

TEST_F(AdsTest, ShowRewardedAdWithoutNetworkDoesNothingAndWritesNothing) {
    StartAds();
    LoadEverything();
    // The network goes away only after the ads have loaded, so the refusal comes from the check
    // made when showing and not from a failed load.
    device->SetNetworkReachable(false);
    // Capturing starts after the loading, whose own lines would otherwise make the log non-empty.
    LogCapture log;
    admob().ShowRewardedAd();
    Run(0.5);
    EXPECT_FALSE(overlay().coversGame());
    EXPECT_TRUE(log.Empty());
}

TEST_F(AdsTest, TwoBannerRequestsLeaveOneBanner) {
    StartAds();
    engine.StepFrames(1);  // start: test units in place
    admob().RequestBannerAd();
    // The second request follows at once, before the first banner has had time to load, and must
    // replace it rather than add to it.
    admob().RequestBannerAd();
    Run(1.0);
    ASSERT_EQ(overlay().banners().size(), 1u);
    // The surviving slot must be the one the wrapper holds; a leftover from the first request
    // could never be hidden through bannerView.
    EXPECT_EQ(overlay().banners()[0].id, admob().bannerView->slot());
    EXPECT_EQ(overlay().visibleBannerCount(), 1u);

    handler().ShowLargeBanner();
    Run(1.0);
    EXPECT_EQ(overlay().visibleBannerCount(), 1u) << "the top banner is hidden";
    // Two slots with one visible: switching to the large banner hides the top one but keeps its
    // slot.
    EXPECT_EQ(overlay().banners().size(), 2u);
    handler().ShowBannerOnTop();
    Run(1.0);
    // Switching back must not pile up slots, so the total stays at two while visibility changes
    // sides.
    EXPECT_EQ(overlay().banners().size(), 2u);
    EXPECT_EQ(overlay().visibleBannerCount(), 1u);
    EXPECT_TRUE(admob().bannerView->IsVisible());
    EXPECT_FALSE(admob().LargebannerView->IsVisible());
}

TEST_F(AdsTest, StatusLinesFollowTheEventTables) {
    StartAds();
    LoadEverything();
    LogCapture log;
    admob().ShowInterstitialAd();
    Run(0.1);
    // The click has to come while the ad is open, hence the short run before it and the closing
    // after it.
    overlay().Click();
    ASSERT_TRUE(WatchAndClose(5.0));
    // Each event must produce its line exactly once. The paid-event text has no closing bracket
    // because the wrapper's line has none, and Count compares whole lines.
    for (const char* line : {"Interstitial ad opening.", "Interstitial ad recorded an impression.",
                             "Interstitial ad received a paid event. (currency: USD, value: 1250",
                             "Interstitial ad recorded a click.", "Interstitial ad closed."})
        EXPECT_EQ(log.Count(LogLevel::Info, line), 1) << line;
    EXPECT_EQ(admob().statusText, "Interstitial ad closed.");

    // No time passes between closing and this call, so the shown ad is spent and no replacement
    // can have loaded.
    admob().ShowInterstitialAd();
    EXPECT_EQ(log.Count(LogLevel::Info, "Interstitial ad is not ready yet."), 1);

    admob().RequestBannerAd();
    Run(1.0);
    EXPECT_EQ(log.Count(LogLevel::Info, "Requesting Banner ad."), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Banner ad loaded."), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Banner ad received a paid event. (currency: USD, value: 1250"), 1);
}

TEST_F(AdsTest, LoadFailuresEndInTheirStatusLineAndLeaveTheFormatEmpty) {
    // Must be set before StartAds: with test ads off the wrapper keeps its own unit ids, which do
    // not fill.
    config.admobTestAds = false;
    StartAds();
    LogCapture log;
    LoadEverything();
    EXPECT_EQ(log.Count(LogLevel::Info, "Interstitial ad failed to load with error: No fill: there is no ad to show."), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "App open ad failed to load with error: No fill: there is no ad to show."), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Rewarded ad failed to load with error: No fill: there is no ad to show."), 1);
    EXPECT_FALSE(admob().IsInterstitialLoaded());
    EXPECT_FALSE(admob().isRewardedAdLoaded());
    EXPECT_FALSE(admob().IsAppOpenAdAvailable());

    // The lambda copies the fixture's config and changes only networkReachable, so the next
    // request ends in a network error instead of "No fill" while config itself stays as it was.
    runtime->Configure([&] {
        AdsConfig offline = config;
        offline.networkReachable = false;
        return offline;
    }());
    admob().RequestBannerAd();
    Run(1.0);
    EXPECT_EQ(log.Count(LogLevel::Info, "Banner ad failed to load with error: Network error: the ad servers could not be reached."), 1);
    EXPECT_EQ(overlay().visibleBannerCount(), 0u);
}

TEST_F(AdsTest, ReportsArriveOnTheReportThreadAndTouchTheGameOnlyOnTheMainThread) {
    StartAds();
    std::mutex mutex;
    std::set<std::thread::id> statusThreads, listenerThreads, sdkThreads;
    // The callbacks lock because the test cannot assume which thread calls them; that is what it
    // measures. An unguarded set would be a data race if a report arrived on the wrong thread.
    admob().statusTextChanged = [&](const std::string&) {
        std::lock_guard lock(mutex);
        statusThreads.insert(std::this_thread::get_id());
    };
    admob().OnAdOpeningEvent.push_back([&] {
        std::lock_guard lock(mutex);
        listenerThreads.insert(std::this_thread::get_id());
    });
    LogCapture log;
    // Step until the interstitial's load report has been delivered on the report thread.
    for (int frame = 0; frame < 600 && log.Count(LogLevel::Info, "Interstitial ad loaded.") == 0; ++frame) {
        engine.StepFrames(1);
        // Waiting here lets the report thread deliver without giving the main thread another
        // frame. The loop therefore ends in the gap between the two: the line is logged, but the
        // main thread has not yet handled the report.
        runtime->WaitForReports();
    }
    ASSERT_EQ(log.Count(LogLevel::Info, "Interstitial ad loaded."), 1);
    EXPECT_EQ(admob().interstitialAd, nullptr) << "the handle is kept only once the main thread has the report";
    EXPECT_NE(admob().statusText, "Interstitial ad loaded.");
    // One more frame is enough for the main thread to take over the report, which sets both the
    // handle and the status text.
    engine.StepFrames(1);
    ASSERT_NE(admob().interstitialAd, nullptr);
    EXPECT_EQ(admob().statusText, "Interstitial ad loaded.");

    // Subscribes to the SDK's own event, which bypasses the wrapper's hand-over and so shows the
    // thread the SDK really calls on.
    admob().interstitialAd->OnAdFullScreenContentOpened += [&] {
        std::lock_guard lock(mutex);
        sdkThreads.insert(std::this_thread::get_id());
    };
    admob().ShowInterstitialAd();
    Run(0.2);
    // Comparing the whole set proves two things at once: the callback ran at least once, and no
    // other thread ever ran it.
    EXPECT_EQ(sdkThreads, (std::set<std::thread::id>{runtime->reportThreadId()}));
    EXPECT_NE(runtime->reportThreadId(), mainThread);
    EXPECT_EQ(statusThreads, (std::set<std::thread::id>{mainThread}));
    EXPECT_EQ(listenerThreads, (std::set<std::thread::id>{mainThread}));
}

TEST_F(AdsTest, ReportsForADestroyedWrapperAreDropped) {
    StartAds();
    Run(0.6);
    admob().RequestBannerAd();
    // The wrapper goes while the banner's load is still under way, so its report comes due with
    // nobody to receive it.
    Destroy(&admob().gameObject());
    Run(1.0);  // the banner's load report finds no wrapper; nothing crashes, nothing is kept
    // The fixture's reference reads false once its object has been destroyed.
    EXPECT_FALSE(made.admob);
}

TEST_F(AdsTest, ConsentFormIsShownWhenRequiredAndReloadedAfterTheChoice) {
    // Set before StartAds, because the consent check is made during the run that follows.
    config.consentRequired = true;
    StartAds(true);
    Run(1.2);
    EXPECT_TRUE(runtime->consent.lastParameters.consentDebugSettings.debugGeography == DebugGeography::EEA);
    EXPECT_EQ(runtime->consent.lastParameters.consentDebugSettings.testDeviceHashedIds, std::vector<std::string>{kHashedId});
    EXPECT_FALSE(runtime->consent.lastParameters.tagForUnderAgeOfConsent);
    ASSERT_TRUE(overlay().showingConsentForm());
    // Remembers the first form so that its replacement can be told apart from it after the choice.
    const auto shown = made.consent->_consentForm;
    EXPECT_TRUE(overlay().AcceptConsent());
    Run(1.0);
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(runtime->consent.accepted, true);
    ASSERT_TRUE(made.consent->_consentForm);
    EXPECT_NE(made.consent->_consentForm, shown) << "a fresh form is loaded for a later showing";
    EXPECT_FALSE(overlay().coversGame());
}

TEST_F(AdsTest, ConsentFormIsNotShownWhenNotRequired) {
    StartAds(true);
    // Longer than the 1.2 s in which a required form appears in the test above, so its absence is
    // not just a matter of timing.
    Run(2.0);
    EXPECT_FALSE(overlay().showingConsentForm());
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::NotRequired);
}

TEST_F(AdsTest, ConsentCheckWithoutNetworkLogsTheErrorAndStops) {
    rs::testing::ExpectLogLine("Error making request: the consent service could not be reached.");
    // Consent is required here, so the form stays away because of the failed request and not
    // because nobody needs it.
    config.consentRequired = true;
    deviceSettings.networkReachable = false;
    // Capturing starts before StartAds, so an error written during start-up is counted too.
    LogCapture log;
    StartAds(true);
    Run(2.0);
    EXPECT_EQ(log.Count(LogLevel::Error, "Error making request: the consent service could not be reached."), 1);
    EXPECT_FALSE(overlay().coversGame());
}

}  // namespace
