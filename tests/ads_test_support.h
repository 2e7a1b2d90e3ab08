#pragma once
// A fresh engine with the ad stand-ins on a known footing: every load reports 0.5 s after
// its request, the published test units always fill, other units fill at `fillRate`
// (0 unless a test says otherwise) and the second network fills in test mode only.
#include <functional>
#include <string>
#include <thread>

#include "ads/AdmobAds.h"
#include "ads/AdsHandler.h"
#include "ads/GDPRScript.h"
#include "ads/OrrinAds.h"
#include "ads/RewardsScript.h"
#include "engine_test_support.h"
#include "platform/ads/AdRuntime.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/device/Device.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/AdObjects.h"

namespace rs::testing {

class AdsTest : public EngineTest {
protected:
    static constexpr const char* kHashedId = "0123456789ABCDEF0123456789ABCDEF";
    static constexpr const char* kOwnInterstitial = "ca-app-pub-5310000000000000/1000000003";

    AdsTest() {
        config.fillRate = 0.0;
        config.loadLatencySeconds = 0.5;
        config.closeButtonDelaySeconds = 5.0;
        config.interstitialSeconds = 5.0;
        config.rewardedSeconds = 15.0;
        config.appOpenSeconds = 4.0;
        config.testDeviceHashedIds = {kHashedId};
        config.admobTestAds = true;
        config.bannerId = "ca-app-pub-5310000000000000/1000000001";
        config.largeBannerId = "ca-app-pub-5310000000000000/1000000002";
        config.interstitialId = kOwnInterstitial;
        config.rewardedId = "ca-app-pub-5310000000000000/1000000004";
        config.rewardedInterstitialId = "ca-app-pub-5310000000000000/1000000005";
        config.appOpenId = "ca-app-pub-5310000000000000/1000000006";
        config.orrinGameId = "5000001";
        config.orrinTestMode = true;
        deviceSettings.model = "Pixel 7";
        mainThread = std::this_thread::get_id();
    }

    // Installs the stand-ins with `config` and creates the ad objects as a scene would.
    void StartAds(bool withConsentCheck = false) {
        runtime = &AdRuntime::Install(engine, config);
        device = &Device::Install(engine, deviceSettings, false);
        made = AdObjects::Create(withConsentCheck);
    }

    // Runs frames until `seconds` of real time have passed (game time too, at time scale 1).
    void Run(double seconds) { engine.AdvanceSeconds(seconds); }
    // Runs until the loading routine and the second network's loads are done.
    void LoadEverything() { Run(9.0); }

    // Watches the ad on screen for `seconds`, then presses CloseAd.
    bool WatchAndClose(double seconds) {
        Run(seconds);
        const bool closed = runtime->overlay().Close();
        Run(0.1);
        return closed;
    }

    AdmobAds& admob() { return *made.admob; }
    OrrinAds& orrin() { return *made.orrin; }
    AdsHandler& handler() { return *made.handler; }
    AdOverlay& overlay() { return runtime->overlay(); }
    std::string showingNetwork() { return overlay().current() ? overlay().current()->network : std::string(); }
    std::string showingFormat() { return overlay().current() ? overlay().current()->format : std::string(); }

    AdsConfig config;
    DeviceSettings deviceSettings;
    AdRuntime* runtime = nullptr;
    Device* device = nullptr;
    AdObjects::Created made;
    std::thread::id mainThread;
};

}  // namespace rs::testing
