#pragma once
// Wraps the second ad network, the fallback when AdMob has no ad ready: one interstitial and
// one rewarded unit, a loaded flag each, the reward of a completed rewarded video, and a
// reload of a unit watched to its end.
//
// The SDK calls the listener operations on its own thread; each hands itself over to the
// main thread before it reads or writes anything, and the wrapper unregisters from the SDK
// when destroyed so no report reaches it afterwards.
#include <string>

#include "core/PersistentSingleton.h"
#include "platform/ads/Advertisement.h"

class OrrinAds : public PersistentSingleton<OrrinAds>, public rs::OrrinAdsLoadListener, public rs::OrrinAdsShowListener {
public:
    std::string OrrinAdId;
    bool isTestMode = true;
    std::string _androidAdUnitId = "New_inerstitial_june";
    std::string _iOsAdUnitId = "IOS_Interstitial";
    std::string _adUnitId;
    std::string rewarded_AdUnitID;
    std::string _RewardedAndroidAdUnitId = "rewarded_june";
    bool isAdLoaded = false;
    bool isRewardedAdLoaded = false;

    void Start() override;
    void OnDestroy() override;

    void LoadAd();
    void ShowOrrinInterstitial();
    bool IsOrrininterstitalAvailable();
    bool OrrinRewardedAdReady();
    void ShowOrrinRewardedAd();

    void OnOrrinAdsAdLoaded(const std::string& adUnitId) override;
    void OnOrrinAdsFailedToLoad(const std::string& adUnitId, rs::OrrinAdsLoadError error, const std::string& message) override;
    void OnOrrinAdsShowFailure(const std::string& adUnitId, rs::OrrinAdsShowError error, const std::string& message) override;
    void OnOrrinAdsShowStart(const std::string& adUnitId) override;
    void OnOrrinAdsShowClick(const std::string& adUnitId) override;
    void OnOrrinAdsShowComplete(const std::string& adUnitId, rs::OrrinAdsShowCompletionState showCompletionState) override;

private:
    // On the SDK's thread: queues `op` for the main thread and answers true.
    template <class F>
    bool HandedOver(F op);
};
