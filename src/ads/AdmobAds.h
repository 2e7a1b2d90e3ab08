#pragma once
// The only code that talks to the AdMob SDK: initialises it, loads one ad of each
// full-screen format in a staggered order, keeps the current handle of each, makes banners on
// request, shows the app-open ad when the app comes back to the foreground, and reports every
// SDK event as a status line (log at once; `statusText` at the next frame).
//
// SDK reports arrive on the SDK's thread. Handlers there only write the log line and hand the
// rest to the main thread (MobileAds::ExecuteInUpdate) through a Ref, so nothing touches this
// component, or the game, off the main thread or after it is gone.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/PersistentSingleton.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ads/RewardedInterstitialAd.h"

class AdmobAds : public PersistentSingleton<AdmobAds> {
public:
    using ListenerList = std::vector<std::function<void()>>;

    bool isTestAdsEnabled = false;
    std::string BannerID;
    std::string LargeBannerID;
    std::string AndroidInterstitalID;
    std::string AndroidRewardedVideoID;
    std::string AndroidRewarededInterstitalID;
    std::string AndroidAppOpenID;
    std::string IOSBannerID;
    std::string IOSLargeBannerID;
    std::string IOSInterstitalID;
    std::string IOSRewardedVideoID;
    std::string IOSRewarededInterstitalID;
    std::string IOSAppOpenID;
    static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};
    std::chrono::system_clock::time_point appOpenExpireTime{};
    std::shared_ptr<rs::AppOpenAd> appOpenAd;
    std::shared_ptr<rs::BannerView> bannerView;
    std::shared_ptr<rs::BannerView> LargebannerView;
    std::shared_ptr<rs::InterstitialAd> interstitialAd;
    std::shared_ptr<rs::RewardedAd> rewardedAd;
    std::shared_ptr<rs::RewardedInterstitialAd> rewardedInterstitialAd;
    float deltaTime = 0.0f;
    ListenerList OnAdLoadedEvent;
    ListenerList OnAdFailedToLoadEvent;
    ListenerList OnAdOpeningEvent;
    ListenerList OnAdFailedToShowEvent;
    ListenerList OnUserEarnedRewardEvent;
    ListenerList OnAdClosedEvent;
    bool showFpsMeter = true;
    std::string fpsMeter;
    // The status label: the last status line, and the scene's binding that draws it.
    std::string statusText;
    std::function<void(const std::string&)> statusTextChanged;
    WaitForSeconds adRequestDealylight{0.2f};
    WaitForSeconds adRequestDealyForAds{6.5f};

    void Start() override;
    void OnDestroy() override;

    void RequestBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void RequestLargeBannerAd();
    void HideLargeBannerAd();
    void DestroyLargeBannerAd();
    void RequestAndLoadInterstitialAd();
    bool IsInterstitialLoaded() const;
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    bool isRewardedAdLoaded() const;
    void ShowRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    bool IsAppOpenAdAvailable() const;
    void OnAppStateChanged(rs::AppState state);
    void RequestAndLoadAppOpenAd();
    void DestroyAppOpenAd();
    void ShowAppOpenAd();
    void OpenAdInspector();
    void LoadUmpScene();

    Routine InitializeAds();

private:
    struct LoadTexts {
        const char* request;
        const char* errorPrefix;
        const char* noAd;
        const char* loaded;
    };
    struct EventTexts {
        const char* opened;
        const char* closed;
        const char* impression;
        const char* click;
        const char* failedToShow;
        const char* paid;
    };

    static void HandleInitCompleteAction(const Ref<AdmobAds>& self, const rs::InitializationStatus& status);
    static void AppStateReport(const Ref<AdmobAds>& self, rs::AppState state);
    rs::AdRequest CreateAdRequest() const;
    void PrintStatus(const std::string& message);
    // Any thread: the log line now, the status label (and listeners) on the main thread.
    static void PrintStatusFrom(const Ref<AdmobAds>& self, const std::string& message, ListenerList AdmobAds::*raise = nullptr);
    static std::string PaidLine(const char* text, const rs::AdValue& value);
    void SetStatusText(const std::string& message);
    static void Raise(const ListenerList& listeners);

    template <class Ad>
    static void LoadReport(const Ref<AdmobAds>& self, std::shared_ptr<Ad> ad, const std::optional<rs::LoadAdError>& error,
                           const LoadTexts& texts, std::function<void(AdmobAds&, std::shared_ptr<Ad>)> keep);
    void SubscribeFullScreen(rs::FullScreenAd& ad, const EventTexts& texts);
    void SubscribeBanner(rs::BannerView& banner);

    std::optional<std::uint64_t> appStateSubscription_;
};
