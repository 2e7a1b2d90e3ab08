/*
 * Gives the enums fixed text names that match their enumerators. The return after each switch
 * covers a value outside the enum, such as one cast from an integer.
 */
#include "platform/ads/AdTypes.h"

namespace rs {

// With no default case, compilers can warn when a new position lacks a name here.
const char* AdPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "Top";
        case AdPosition::Bottom: return "Bottom";
        case AdPosition::TopLeft: return "TopLeft";
        case AdPosition::TopRight: return "TopRight";
        case AdPosition::BottomLeft: return "BottomLeft";
        case AdPosition::BottomRight: return "BottomRight";
        case AdPosition::Center: return "Center";
    }
    return "Top";
}

// Anything other than Foreground reads as Background.
const char* AppStateName(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "Banner";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::RewardedInterstitial: return "RewardedInterstitial";
        case AdFormat::AppOpen: return "AppOpen";
    }
    return "Banner";
}

}  // namespace rs
