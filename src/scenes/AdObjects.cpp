/*
 * Finds or creates the objects the ads need and returns references to them. The handler and the
 * two network wrappers are looked up first, so repeated calls reuse them, while a consent check is
 * made anew on each request. Configuration is copied in only at creation, so a reused wrapper
 * keeps the values it already has.
 */
#include "scenes/AdObjects.h"

#include "ads/AdmobAds.h"
#include "ads/AdsHandler.h"
#include "ads/GDPRScript.h"
#include "ads/OrrinAds.h"
#include "platform/ads/AdRuntime.h"
#include "platform/ads/ui/AdScreen.h"

AdObjects::Created AdObjects::Create(bool withConsentCheck) {
    const AdsConfig& config = AdRuntime::Current().config();
    // Every scene shows its ads on the one surviving ad screen.
    AdScreen::Of(Engine::Current());
    Created made;
    if (!AdsHandler::Instance) {
        GameObject* host = GameObject::Create("AdsHandler");
        GameObject* notice = GameObject::Create("AppopenAdDialog", host);
        // The notice starts hidden; the handler receives it below and can show it later.
        notice->SetActive(false);
        AdsHandler* handler = host->AddComponent<AdsHandler>();
        handler->AppopenAdDialog = notice;
        made.handler = handler;
    } else {
        made.handler = AdsHandler::Instance;
    }
    if (!FindObjectOfType<AdmobAds>()) {
        auto* admob = GameObject::Create("AdmobAds")->AddComponent<AdmobAds>();
        admob->isTestAdsEnabled = config.admobTestAds;
        admob->BannerID = config.bannerId;
        admob->LargeBannerID = config.largeBannerId;
        admob->AndroidInterstitalID = config.interstitialId;
        admob->AndroidRewardedVideoID = config.rewardedId;
        admob->AndroidRewarededInterstitalID = config.rewardedInterstitialId;
        admob->AndroidAppOpenID = config.appOpenId;
        admob->IOSBannerID = config.iosBannerId;
        admob->IOSLargeBannerID = config.iosLargeBannerId;
        admob->IOSInterstitalID = config.iosInterstitialId;
        admob->IOSRewardedVideoID = config.iosRewardedId;
        admob->IOSRewarededInterstitalID = config.iosRewardedInterstitialId;
        admob->IOSAppOpenID = config.iosAppOpenId;
        // Captures nothing and looks up the engine on each call, so the callback holds no pointer
        // that could outlive it. A line that arrives while there is no engine is dropped.
        admob->statusTextChanged = [](const std::string& line) {
            if (Engine* engine = Engine::CurrentOrNull()) AdScreen::Of(*engine).SetStatusText(line);
        };
        made.admob = admob;
    } else {
        made.admob = FindObjectOfType<AdmobAds>();
    }
    if (!FindObjectOfType<OrrinAds>()) {
        auto* orrin = GameObject::Create("OrrinAds")->AddComponent<OrrinAds>();
        orrin->OrrinAdId = config.orrinGameId;
        orrin->isTestMode = config.orrinTestMode;
        made.orrin = orrin;
    } else {
        made.orrin = FindObjectOfType<OrrinAds>();
    }
    // Without the request, consent stays an empty reference, even if such an object already
    // exists.
    if (withConsentCheck) made.consent = GameObject::Create("GDPRScript")->AddComponent<GDPRScript>();
    return made;
}
