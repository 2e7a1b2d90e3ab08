#pragma once
// "AdsPreview": a small forecourt with a HUD, and buttons that put each kind of ad on the
// ad screen straight through the overlay (a top banner, a medium rectangle, an interstitial,
// a rewarded video, the consent form), so the ads can be looked at and driven by the control
// protocol without a game scene asking for them. Not part of the game's flow.
#include "core/Game.h"
#include "platform/engine/Scene.h"

class AdsPreview {
public:
    static constexpr const char* kSceneName = "AdsPreview";
    static void Build(Scene& scene);
};

