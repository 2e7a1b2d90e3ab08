// The second network's wrapper against its stand-in SDK: unit choice, flags, rewards,
// reloads, and the SDK's guarantee that a forgotten listener is never called.
#include <atomic>

#include "ads_test_support.h"
#include "log_expectations_support.h"
#include "platform/ads/Advertisement.h"

namespace {

using rs::testing::AdsTest;

TEST_F(AdsTest, InterstitialUnitDependsOnThePlatformAndTheRewardedUnitDoesNot) {
    struct Case {
        RuntimePlatform platform;
        const char* interstitial;
    };
    for (const Case c : {Case{RuntimePlatform::IPhonePlayer, "IOS_Interstitial"}, Case{RuntimePlatform::Android, "New_inerstitial_june"},
                         Case{RuntimePlatform::LinuxPlayer, "New_inerstitial_june"}}) {
        // Each case gets its own engine, with the ad runtime and the device installed before the
        // component exists, so the unit is chosen afresh for that platform.
        rs::Engine fresh{rs::EngineOptions{}};
        deviceSettings.platform = c.platform;
        AdRuntime::Install(fresh, config);
        Device::Install(fresh, deviceSettings, false);
        auto* orrin = GameObject::Create("OrrinAds")->AddComponent<OrrinAds>();
        // Assigned before any time advances, because the wrapper starts up during the run below.
        orrin->OrrinAdId = "5000001";
        LogCapture log;
        fresh.AdvanceSeconds(2.0);
        // Only the iPhone gets its own interstitial unit; Linux shares the Android one.
        EXPECT_EQ(orrin->_adUnitId, c.interstitial) << RuntimePlatformName(c.platform);
        EXPECT_EQ(orrin->rewarded_AdUnitID, "rewarded_june") << RuntimePlatformName(c.platform);
        EXPECT_EQ(log.Count(LogLevel::Info, std::string("Loading Ad: ") + c.interstitial), 1);
        EXPECT_TRUE(orrin->isAdLoaded && orrin->isRewardedAdLoaded);
    }
}

TEST_F(AdsTest, LoadsWaitForTheStartDelay) {
    StartAds();
    LogCapture log;
    // The two runs bracket the delay: nothing is requested after 0.65 s, and the load has begun by
    // 0.65 + 0.1 = 0.75 s.
    Run(0.65);
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "Loading Ad: "), 0) << "0.7 s after start";
    Run(0.1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Loading Ad: New_inerstitial_june"), 1);
}

TEST_F(AdsTest, WithoutNetworkAtStartTheSecondNetworkStaysOffForTheRun) {
    // Changed before StartAds, since the wrapper must find the network missing when it starts.
    deviceSettings.networkReachable = false;
    StartAds();
    Run(1.0);
    device->SetNetworkReachable(true);
    // The network is back and there is ample time to load, yet nothing is initialised:
    // reachability is not looked at again after the start.
    LoadEverything();
    EXPECT_FALSE(runtime->orrin.initialized);
    EXPECT_FALSE(orrin().isAdLoaded || orrin().isRewardedAdLoaded);
}

TEST_F(AdsTest, SkippedRewardedVideoGrantsNothingAndIsNotReloaded) {
    rs::testing::ExpectLogLine("Error showing Ad Unit rewarded_june: NOT_READY - Placement rewarded_june is not ready.");
    StartAds();
    LoadEverything();
    ASSERT_TRUE(orrin().OrrinRewardedAdReady());
    LogCapture log;
    orrin().ShowOrrinRewardedAd();
    EXPECT_EQ(log.Count(LogLevel::Info, "Showing Ad: rewarded_june"), 1);
    // Six seconds is enough for the close button but short of the full 15 s, so the video counts
    // as skipped.
    ASSERT_TRUE(WatchAndClose(6.0));
    Run(1.0);
    EXPECT_FALSE(PlayerPrefs::HasKey("TotalCoins"));
    EXPECT_EQ(log.Count(LogLevel::Info, "Orrin Ads Rewarded Ad Completed"), 0);
    // Neither a skip nor a showing lowers the flag, so it says that a load once succeeded and not
    // that an ad is ready now.
    EXPECT_TRUE(orrin().isRewardedAdLoaded) << "the flag stays up, though the ad is spent";

    // With the flag still up the wrapper passes the request on, and it is the SDK that turns it
    // down with NOT_READY, reported as a warning.
    orrin().ShowOrrinRewardedAd();
    Run(0.2);
    EXPECT_FALSE(overlay().coversGame());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Error showing Ad Unit rewarded_june: NOT_READY - Placement rewarded_june is not ready."), 1);
}

TEST_F(AdsTest, CompletedVideosAreRewardedAndReloaded) {
    StartAds();
    LoadEverything();
    orrin().ShowOrrinRewardedAd();
    ASSERT_TRUE(WatchAndClose(15.0));
    LogCapture log;
    // Gives the completion report time to reach the main thread, grant the coins and load the next
    // video.
    Run(1.0);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 50);
    orrin().ShowOrrinRewardedAd();
    // The flag alone would prove nothing, since it also stays up after a skip; only a second
    // showing proves the reload.
    EXPECT_EQ(showingNetwork(), "Orrin") << "the reloaded video shows";
    ASSERT_TRUE(WatchAndClose(15.0));

    orrin().ShowOrrinInterstitial();
    ASSERT_TRUE(WatchAndClose(5.0));
    Run(1.0);
    orrin().ShowOrrinInterstitial();
    EXPECT_EQ(showingFormat(), "Interstitial") << "the completed interstitial was reloaded";
}

TEST_F(AdsTest, EachAvailabilityCheckWritesOneErrorLine) {
    rs::testing::ExpectLogLine("IsAd Loaded False");
    rs::testing::ExpectLogLine("IsAd Loaded True");
    StartAds();
    // The flag is set by hand, so both answers are tested without waiting for a load.
    for (bool loaded : {false, true}) {
        orrin().isAdLoaded = loaded;
        LogCapture log;
        EXPECT_EQ(orrin().IsOrrininterstitalAvailable(), loaded);
        // The check writes its answer at Error level even when all is well, which is why both
        // lines are announced at the top of the test.
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, loaded ? "IsAd Loaded True" : "IsAd Loaded False"), 1);
    }
    PlayerPrefs::SetInt("RemoveAds", 1);
    LogCapture log;
    // No AdMob interstitial has loaded yet, so the handler turns to the second network, whose flag
    // the last pass of the loop left at true.
    handler().AdmobThenOrrin();
    EXPECT_EQ(log.Count(LogLevel::Error, "IsAd Loaded True"), 1) << "asked before RemoveAds is read";
}

TEST_F(AdsTest, ALoadFailureOfOneUnitLeavesTheOtherFlagAlone) {
    rs::testing::ExpectLogLine("Error loading Ad Unit: New_inerstitial_june - NO_FILL - No fill");
    rs::testing::ExpectLogLine("Error loading Ad Unit: rewarded_june - NO_FILL - No fill");
    StartAds();
    LoadEverything();
    struct Case {
        const char* unit;
        bool interstitialAfter;
        bool rewardedAfter;
    };
    for (const Case c : {Case{"New_inerstitial_june", false, true}, Case{"rewarded_june", true, false}}) {
        // Raises both flags again before each case, so the one that falls can only be the failed
        // unit's.
        orrin().isAdLoaded = orrin().isRewardedAdLoaded = true;
        LogCapture log;
        // Calls the listener method directly, which tests the choice of flag without the SDK or
        // its threads.
        orrin().OnOrrinAdsFailedToLoad(c.unit, OrrinAdsLoadError::NO_FILL, "No fill");
        EXPECT_EQ(orrin().isAdLoaded, c.interstitialAfter) << c.unit;
        EXPECT_EQ(orrin().isRewardedAdLoaded, c.rewardedAfter) << c.unit;
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string("Error loading Ad Unit: ") + c.unit + " - NO_FILL - No fill"), 1);
    }
}

TEST_F(AdsTest, SdkLoadFailureReachesTheWrapperThroughTheMainThread) {
    rs::testing::ExpectLogLine("Error loading Ad Unit: New_inerstitial_june - NO_FILL - No fill for placement New_inerstitial_june.");
    rs::testing::ExpectLogLine("Error loading Ad Unit: rewarded_june - NO_FILL - No fill for placement rewarded_june.");
    // Must precede StartAds. Unlike the test above, the failure now comes from the SDK itself, so
    // its own message, which names the placement, ends up in the log line.
    config.orrinTestMode = false;  // fill rate 0: no ad
    StartAds();
    LogCapture log;
    LoadEverything();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Error loading Ad Unit: New_inerstitial_june - NO_FILL - No fill for placement New_inerstitial_june."), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Error loading Ad Unit: rewarded_june - NO_FILL - No fill for placement rewarded_june."), 1);
    EXPECT_FALSE(orrin().isAdLoaded || orrin().isRewardedAdLoaded);
}

// A listener that counts its reports; the SDK must not call one that has forgotten itself.
struct CountingListener : rs::OrrinAdsLoadListener {
    // Atomic because the SDK may report from another thread than the one that reads the count.
    // Successes and failures both add to it: any call at all matters here.
    std::atomic<int> reports{0};
    void OnOrrinAdsAdLoaded(const std::string&) override { ++reports; }
    void OnOrrinAdsFailedToLoad(const std::string&, OrrinAdsLoadError, const std::string&) override { ++reports; }
};

TEST_F(AdsTest, AForgottenListenerIsNeverCalled) {
    StartAds();
    Advertisement::Initialize("5000001", true);
    auto kept = std::make_unique<CountingListener>();
    auto gone = std::make_unique<CountingListener>();
    // The SDK is given a bare pointer and does not own the listener, so the test has to keep the
    // object alive until its report has come or it has been forgotten.
    Advertisement::Load("unit_a", kept.get());
    Advertisement::Load("unit_b", gone.get());
    // Forget has to come before the reset: the load is still pending, and its report would
    // otherwise go to freed memory.
    Advertisement::Forget(gone.get());
    gone.reset();  // freed before its report is due; ASan would catch a late call
    Run(1.0);
    // Running makes the reports due, and waiting lets the report thread finish them, so a late
    // call would happen before the test ends.
    runtime->WaitForReports();
    // The kept listener's single report shows that reports really were delivered in this run, so
    // the silence towards the other one is no accident of timing.
    EXPECT_EQ(kept->reports, 1);
}

}  // namespace
