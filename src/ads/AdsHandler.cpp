/*
 * Keeps no record of loaded ads: each call asks the AdmobAds or OrrinAds singleton at that moment,
 * and does nothing when a required ad is not ready. Steps that must wait go through Invoke, which
 * covers the pause before an app-open ad and the later preload of the next AdMob interstitial.
 * Rewards come back through OnUserEarnedRewardCalled, which passes them to RewardsScript. Both
 * network singletons must exist before any request is made, because their instances are used
 * without a check.
 */
#include "ads/AdsHandler.h"

#include <algorithm>
#include <cctype>

#include "ads/AdmobAds.h"
#include "ads/OrrinAds.h"
#include "ads/RewardsScript.h"
#include "platform/device/Device.h"
#include "platform/prefs/PlayerPrefs.h"

void AdsHandler::Awake() {
    Device& device = Device::Current();
    device.SetVSyncCount(2);
    device.SetTargetFrameRate(60);
    device.SetSleepTimeout(SleepTimeout::NeverSleep);
    // The device settings above are applied even by a second handler, but that one leaves here
    // without taking the slot or being kept across scenes.
    if (Instance && Instance.get() != this) {
        Log::Error("Already Instance defined");
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

// A missing key reads as 0, so ads are on until some non-zero value is stored.
bool AdsHandler::AdsRemoved() { return PlayerPrefs::GetInt("RemoveAds", 0) != 0; }

// Paired with ShowLargeBanner: each requests its own banner and then hides the other, so the two
// sizes do not stay up together.
void AdsHandler::ShowBannerOnTop() {
    AdmobAds::Instance()->RequestBannerAd();
    HideLargeBanner();
}

void AdsHandler::ShowLargeBanner() {
    AdmobAds::Instance()->RequestLargeBannerAd();
    HideTopBanner();
}

void AdsHandler::HideTopBanner() { AdmobAds::Instance()->HideBannerAd(); }

void AdsHandler::HideLargeBanner() { AdmobAds::Instance()->HideLargeBannerAd(); }

// Unlike ShowBannerOnTop, this leaves a visible large banner alone.
void AdsHandler::ShowAdaptiveBannerOnTop() { AdmobAds::Instance()->RequestBannerAd(); }

void AdsHandler::ShowAppOpenAd() {
    if (AdmobAds::Instance()->IsAppOpenAdAvailable() && !AdsRemoved()) {
        // A scene without the notice still gets its ad.
        if (AppopenAdDialog) AppopenAdDialog->SetActive(true);
        // The notice stays up for 0.9 s before AppOpenAd takes it down and shows the ad. RemoveAds
        // is read only before the wait, not again after it.
        Invoke(&AdsHandler::AppOpenAd, 0.9f);
    }
}

void AdsHandler::AppOpenAd() {
    if (AppopenAdDialog) AppopenAdDialog->SetActive(false);
    AdmobAds::Instance()->ShowAppOpenAd();
}

void AdsHandler::GivesCoinsRewardVideoAd(int Coins) {
    // The amount is only recorded: a call with 200 still pays 50, because RewardsScript adds its
    // own constant.
    RewardsScript::Instance()->coins = Coins;
    ShowRewardedVideo();
}

// RemoveAds is not read here, so rewarded videos remain available to players who have it set. With
// neither network ready the call ends silently, and the caller gets no signal.
void AdsHandler::ShowRewardedVideo() {
    if (AdmobAds::Instance()->isRewardedAdLoaded()) {
        AdmobAds::Instance()->ShowRewardedAd();
    } else if (OrrinAds::Instance()->OrrinRewardedAdReady()) {
        OrrinAds::Instance()->ShowOrrinRewardedAd();
    }
}

void AdsHandler::ShowOrrinRewardedAd(int Coins) {
    RewardsScript::Instance()->coins = Coins;
    if (OrrinAds::Instance()->OrrinRewardedAdReady()) OrrinAds::Instance()->ShowOrrinRewardedAd();
}

void AdsHandler::ShowOrrinAd() {
    if (OrrinAds::Instance()->IsOrrininterstitalAvailable() && !AdsRemoved()) OrrinAds::Instance()->ShowOrrinInterstitial();
}

// Shows at most one interstitial per call, and the second network is asked only if the AdMob
// branch was not taken.
void AdsHandler::AdmobThenOrrin() {
    if (AdmobAds::Instance()->IsInterstitialLoaded() && !AdsRemoved()) {
        AdmobAds::Instance()->ShowInterstitialAd();
        // An interstitial can be shown only once, so a new one is requested 1.5 s later. The other
        // branch needs no such step, as OrrinAds reloads its unit on completion.
        Invoke(&AdsHandler::PreloadAdmobInterstitial, 1.5f);
    } else if (OrrinAds::Instance()->IsOrrininterstitalAvailable() && !AdsRemoved()) {
        OrrinAds::Instance()->ShowOrrinInterstitial();
    }
}

void AdsHandler::PreloadAdmobInterstitial() { AdmobAds::Instance()->RequestAndLoadInterstitialAd(); }

// Readiness and RemoveAds are checked when the 1 s delay ends, not when this is called.
void AdsHandler::InvokedAdmobOnly() { Invoke(&AdsHandler::admobonly, 1.0f); }

void AdsHandler::admobonly() {
    if (AdmobAds::Instance()->IsInterstitialLoaded() && !AdsRemoved()) {
        AdmobAds::Instance()->ShowInterstitialAd();
        Invoke(&AdsHandler::PreloadAdmobInterstitial, 1.5f);
    }
}

void AdsHandler::OnUserEarnedRewardCalled() { RewardsScript::Instance()->GiveReward(); }

void AdsHandler::QuitApplication() {
    std::string model = Device::Current().deviceModel();
    // Lower-casing makes the match below ignore case, so "Moto G" becomes "moto g" and is found.
    // The unsigned char parameter matters because std::tolower is undefined for negative values.
    std::transform(model.begin(), model.end(), model.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // An empty model name is treated like a match: the method returns with the scene untouched and
    // the application running.
    if (model.empty() || model.find("moto") != std::string::npos) return;

    SceneManager& scenes = engine().scenes();
    Scene& previous = scenes.activeScene();
    std::vector<GameObject*> roots;
    // The roots are gathered before the "quit" scene is created, so the list holds the old scene's
    // objects only.
    for (const auto& root : previous.roots()) roots.push_back(root.get());
    scenes.CreateScene("quit");
    // The old scene's objects go at the end of this frame, and the quit path runs right
    // after them, so the application quits once the unloading is complete.
    for (GameObject* root : roots) Destroy(root);
    Device::Current().Quit();
}
