#pragma once
// The one entry point for every ad request: AdMob first, the second network as the fallback,
// "RemoveAds" honoured for interstitials and the app-open prompt. Also fixes frame pacing
// and screen sleep when created, and quits through an empty scene.
#include "core/Game.h"

class AdsHandler : public Component {
public:
    static inline Ref<AdsHandler> Instance;

    int videoAdCount = 0;
    Ref<GameObject> AppopenAdDialog;

    void Awake() override;

    void ShowBannerOnTop();
    void ShowLargeBanner();
    void HideTopBanner();
    void HideLargeBanner();
    void ShowAdaptiveBannerOnTop();
    void ShowAppOpenAd();
    void GivesCoinsRewardVideoAd(int Coins);
    void ShowRewardedVideo();
    void ShowOrrinRewardedAd(int Coins);
    void ShowOrrinAd();
    void AdmobThenOrrin();
    void InvokedAdmobOnly();
    void admobonly();
    void OnUserEarnedRewardCalled();
    void QuitApplication();

private:
    void PreloadAdmobInterstitial();
    void AppOpenAd();
    static bool AdsRemoved();
};
