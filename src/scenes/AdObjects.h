#pragma once
// The ad objects a scene builder places: the ad handler with its app-open notice, the AdMob
// and second-network wrappers with their editor values from data/ads.json, and the consent
// check. The first three survive scene loads; the consent check belongs to its scene. The ad
// screen that draws them comes with them, and shows AdMob's status line.
#include "core/Game.h"

class AdsHandler;
class AdmobAds;
class GDPRScript;
class OrrinAds;

class AdObjects {
public:
    struct Created {
        Ref<AdsHandler> handler;
        Ref<AdmobAds> admob;
        Ref<OrrinAds> orrin;
        Ref<GDPRScript> consent;
    };
    // Creates whatever of the surviving objects does not exist yet, and the consent check
    // when asked.
    static Created Create(bool withConsentCheck);
};
