#pragma once
// How the ad network stand-ins behave (data/ads.json, then command-line overrides), the
// developer settings the wrappers send along (hashed test-device ids), and the editor values
// of the ad objects (unit ids, test modes, the second network's game id).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rs {

struct AdsConfig {
    // Behaviour of the stand-ins.
    double fillRate = 1.0;              // share of loads that get an ad (published test units always do)
    double loadLatencySeconds = 1.0;    // real seconds from a load request to its report
    bool networkReachable = true;       // false: the ad servers cannot be reached
    bool consentRequired = false;       // the consent service asks this user for consent
    std::uint32_t seed = 1;             // of the fill draws
    double closeButtonDelaySeconds = 5.0;  // a full-screen ad's close button appears after this
    double interstitialSeconds = 5.0;      // full length of each format, real seconds
    double rewardedSeconds = 15.0;
    double appOpenSeconds = 4.0;
    std::string paidCurrency = "USD";
    long long paidValueMicros = 1250;

    // Developer settings: hashed ids of the developer's test phone (32 hex digits each).
    std::vector<std::string> testDeviceHashedIds;

    // Editor values of the ad objects.
    bool admobTestAds = true;
    std::string bannerId, largeBannerId, interstitialId, rewardedId, rewardedInterstitialId, appOpenId;
    std::string iosBannerId, iosLargeBannerId, iosInterstitialId, iosRewardedId, iosRewardedInterstitialId, iosAppOpenId;
    std::string orrinGameId = "5000001";
    bool orrinTestMode = true;

    static AdsConfig Load(const std::filesystem::path& path);
    static AdsConfig FromText(const std::string& json);
    static std::filesystem::path DefaultPath();

    // The first network's published test units, which always fill.
    static bool IsPublishedTestUnit(const std::string& unitId);
};

}  // namespace rs
