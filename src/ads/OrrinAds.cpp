/*
 * Start initialises the SDK and picks the unit ids, and LoadAd then requests both units. Load
 * reports set or clear the two flags that the readiness queries return, and the show methods leave
 * it to their callers to ask first. A listener that does work may run twice for one report: on the
 * SDK's thread HandedOver queues the same call and it returns, then on the main thread HandedOver
 * answers false and the body runs. This keeps the flags and rewards on one thread without a lock.
 */
#include "ads/OrrinAds.h"

#include "ads/RewardsScript.h"
#include "platform/ads/AdRuntime.h"
#include "platform/device/Device.h"

// False means the caller is not on the report thread and must carry on with the work itself. That
// is also the answer when this thread has no runtime.
template <class F>
bool OrrinAds::HandedOver(F op) {
    AdRuntime* runtime = AdRuntime::ForThisThread();
    if (!runtime || !runtime->IsReportThread()) return false;
    // Safe to take: the SDK is delivering to us, and OnDestroy waits for that to finish.
    Ref<OrrinAds> self(this);
    runtime->PostToMain([self, op = std::move(op)] {
        // The wrapper may be destroyed between queuing and running, in which case the report is
        // dropped.
        if (OrrinAds* me = self.get()) op(*me);
    });
    return true;
}

void OrrinAds::Start() {
    if (Instance().get() != this) return;  // a later copy, on its way out
    // Without a network at this point nothing is initialised, no unit id is chosen and no load is
    // scheduled.
    if (!Device::Current().IsNetworkReachable()) return;
    try {
        Advertisement::Initialize(OrrinAdId, isTestMode);
        _adUnitId = Device::Current().platform() == RuntimePlatform::IPhonePlayer ? _iOsAdUnitId : _androidAdUnitId;
        rewarded_AdUnitID = _RewardedAndroidAdUnitId;
        // The ids must be set before this, because LoadAd reads them when it runs 0.7 s later.
        Invoke(&OrrinAds::LoadAd, 0.7f);
    } catch (const std::exception&) {
        Log::Warning("Ad rewardvideoRequest Show issue");
    }
}

void OrrinAds::OnDestroy() {
    // The object is registered under two listener bases, so each is removed separately, and the
    // casts choose which one is meant.
    Advertisement::Forget(static_cast<OrrinAdsLoadListener*>(this));
    Advertisement::Forget(static_cast<OrrinAdsShowListener*>(this));
}

void OrrinAds::LoadAd() {
    if (!Device::Current().IsNetworkReachable()) return;
    try {
        Log::Info("Loading Ad: " + _adUnitId);
        // Both requests only start here. Their outcomes arrive later in OnOrrinAdsAdLoaded or
        // OnOrrinAdsFailedToLoad, told apart by unit id.
        Advertisement::Load(_adUnitId, this);
        Advertisement::Load(rewarded_AdUnitID, this);
    } catch (const std::exception&) {
        Log::Warning("Orrin Ad load issue");
    }
}

void OrrinAds::ShowOrrinInterstitial() {
    if (!Device::Current().IsNetworkReachable()) return;
    // An exception from the SDK ends here as a warning, so a failed show does not reach the game
    // code that asked for it.
    try {
        Log::Info("Showing Ad: " + _adUnitId);
        Advertisement::Show(_adUnitId, this);
    } catch (const std::exception&) {
        Log::Warning("Orrin Ad load issue");
    }
}

bool OrrinAds::IsOrrininterstitalAvailable() {
    Log::Error(std::string("IsAd Loaded ") + (isAdLoaded ? "True" : "False"));
    return isAdLoaded;
}

bool OrrinAds::OrrinRewardedAdReady() { return isRewardedAdLoaded; }

void OrrinAds::ShowOrrinRewardedAd() {
    if (!Device::Current().IsNetworkReachable()) return;
    try {
        Log::Info("Showing Ad: " + rewarded_AdUnitID);
        Advertisement::Show(rewarded_AdUnitID, this);
    } catch (const std::exception&) {
        Log::Warning("Orrin Ad load issue");
    }
}

void OrrinAds::OnOrrinAdsAdLoaded(const std::string& adUnitId) {
    // The id is copied into the closure because the SDK's reference may no longer be valid when
    // the main thread runs it.
    if (HandedOver([adUnitId](OrrinAds& me) { me.OnOrrinAdsAdLoaded(adUnitId); })) return;
    // Any id other than the rewarded one is counted as the interstitial.
    if (adUnitId == rewarded_AdUnitID)
        isRewardedAdLoaded = true;
    else
        isAdLoaded = true;
}

void OrrinAds::OnOrrinAdsFailedToLoad(const std::string& adUnitId, OrrinAdsLoadError error, const std::string& message) {
    if (HandedOver([adUnitId, error, message](OrrinAds& me) { me.OnOrrinAdsFailedToLoad(adUnitId, error, message); })) return;
    // Logged after the hand-over, so each report gives one warning and not two.
    Log::Warning("Error loading Ad Unit: " + adUnitId + " - " + OrrinAdsLoadErrorName(error) + " - " + message);
    if (adUnitId == rewarded_AdUnitID)
        isRewardedAdLoaded = false;
    else
        isAdLoaded = false;
}

void OrrinAds::OnOrrinAdsShowFailure(const std::string& adUnitId, OrrinAdsShowError error, const std::string& message) {
    if (HandedOver([adUnitId, error, message](OrrinAds& me) { me.OnOrrinAdsShowFailure(adUnitId, error, message); })) return;
    Log::Warning("Error showing Ad Unit " + adUnitId + ": " + OrrinAdsShowErrorName(error) + " - " + message);
}

// This and the click report touch no state, so they need no hand-over.
void OrrinAds::OnOrrinAdsShowStart(const std::string&) {}

void OrrinAds::OnOrrinAdsShowClick(const std::string&) {}

void OrrinAds::OnOrrinAdsShowComplete(const std::string& adUnitId, OrrinAdsShowCompletionState showCompletionState) {
    if (HandedOver([adUnitId, showCompletionState](OrrinAds& me) { me.OnOrrinAdsShowComplete(adUnitId, showCompletionState); })) return;
    // Only a video watched to the end pays: a skipped one matches neither branch, so it brings no
    // reward and no reload.
    if (adUnitId == rewarded_AdUnitID && showCompletionState == OrrinAdsShowCompletionState::COMPLETED) {
        Log::Info("Orrin Ads Rewarded Ad Completed");
        RewardsScript::Instance()->GiveReward_Orrin();
        Advertisement::Load(rewarded_AdUnitID, this);
    } else if (adUnitId == _adUnitId && showCompletionState == OrrinAdsShowCompletionState::COMPLETED) {
        Advertisement::Load(_adUnitId, this);
    }
}
