/*
 * Builds the ad settings from a JSON file or from text, both through the same Read, so the same
 * defaults and limits apply to each. Values start at the AdsConfig defaults, are replaced by what
 * the reader finds, and are finally brought into range with a warning for each one changed.
 */
#include "platform/ads/AdsConfig.h"

#include <algorithm>
#include <cctype>

#include "platform/device/DataRoot.h"
#include "platform/device/SettingsReader.h"
#include "platform/engine/Log.h"

namespace rs {
namespace {

// Accepts exactly 32 hexadecimal digits in either case. The cast matters because isxdigit is
// undefined for a negative char.
bool IsHashedDeviceId(const std::string& id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// An out-of-range value is corrected, not rejected: a fill rate of 1.5 becomes 1 and is logged
// under its field name.
double Clamped(double value, double lo, double hi, const char* field) {
    if (value >= lo && value <= hi) return value;
    const double fixed = std::clamp(value, lo, hi);
    Log::Warning("The ad setting '{}' = {} is out of range ({} to {}); using {}", field, value, lo, hi, fixed);
    return fixed;
}

AdsConfig Read(const SettingsReader& r) {
    AdsConfig c;
    r.Read("network.fillRate", c.fillRate);
    r.Read("network.loadLatencySeconds", c.loadLatencySeconds);
    r.Read("network.reachable", c.networkReachable);
    // The seed is read as an int and then converted, so a negative one wraps: -1 becomes
    // 4294967295. Without a value the default stays.
    int seed = static_cast<int>(c.seed);
    if (r.Read("network.seed", seed)) c.seed = static_cast<std::uint32_t>(seed);
    r.Read("consent.required", c.consentRequired);
    r.Read("fullScreen.closeButtonDelaySeconds", c.closeButtonDelaySeconds);
    r.Read("fullScreen.interstitialSeconds", c.interstitialSeconds);
    r.Read("fullScreen.rewardedSeconds", c.rewardedSeconds);
    r.Read("fullScreen.appOpenSeconds", c.appOpenSeconds);
    r.Read("paidEvent.currencyCode", c.paidCurrency);
    // Read as a double, then cut to whole micro-units: 2.9 becomes 2, and a negative amount
    // becomes 0.
    double micros = static_cast<double>(c.paidValueMicros);
    if (r.Read("paidEvent.valueMicros", micros)) c.paidValueMicros = static_cast<long long>(std::max(0.0, micros));

    std::vector<std::string> ids;
    if (r.Read("developer.testDeviceHashedIds", ids)) {
        // A list in the settings replaces the default ids instead of adding to them. A malformed
        // id is logged and skipped while the others are kept.
        c.testDeviceHashedIds.clear();
        for (const auto& id : ids) {
            if (IsHashedDeviceId(id)) c.testDeviceHashedIds.push_back(id);
            else Log::Warning("The hashed test-device id '{}' is not 32 hexadecimal digits; it is left out", id);
        }
    }

    // The key spellings, odd ones included, are what is looked up, so changing one here means
    // changing it in the settings file too.
    r.Read("admob.isTestAdsEnabled", c.admobTestAds);
    r.Read("admob.BannerID", c.bannerId);
    r.Read("admob.LargeBannerID", c.largeBannerId);
    r.Read("admob.AndroidInterstitalID", c.interstitialId);
    r.Read("admob.AndroidRewardedVideoID", c.rewardedId);
    r.Read("admob.AndroidRewarededInterstitalID", c.rewardedInterstitialId);
    r.Read("admob.AndroidAppOpenID", c.appOpenId);
    r.Read("admob.IOSBannerID", c.iosBannerId);
    r.Read("admob.IOSLargeBannerID", c.iosLargeBannerId);
    r.Read("admob.IOSInterstitalID", c.iosInterstitialId);
    r.Read("admob.IOSRewardedVideoID", c.iosRewardedId);
    r.Read("admob.IOSRewarededInterstitalID", c.iosRewardedInterstitialId);
    r.Read("admob.IOSAppOpenID", c.iosAppOpenId);
    r.Read("orrin.OrrinAdId", c.orrinGameId);
    r.Read("orrin.isTestMode", c.orrinTestMode);

    // Done after all the reading, so the defaults pass through the same limits as values from the
    // file.
    c.fillRate = Clamped(c.fillRate, 0.0, 1.0, "network.fillRate");
    c.loadLatencySeconds = Clamped(c.loadLatencySeconds, 0.0, 600.0, "network.loadLatencySeconds");
    c.closeButtonDelaySeconds = Clamped(c.closeButtonDelaySeconds, 0.0, 600.0, "fullScreen.closeButtonDelaySeconds");
    c.interstitialSeconds = Clamped(c.interstitialSeconds, 0.0, 600.0, "fullScreen.interstitialSeconds");
    c.rewardedSeconds = Clamped(c.rewardedSeconds, 0.0, 600.0, "fullScreen.rewardedSeconds");
    c.appOpenSeconds = Clamped(c.appOpenSeconds, 0.0, 600.0, "fullScreen.appOpenSeconds");
    return c;
}

}  // namespace

std::filesystem::path AdsConfig::DefaultPath() { return DataRoot::File("ads.json"); }

AdsConfig AdsConfig::Load(const std::filesystem::path& path) { return Read(SettingsReader(path, "ad settings", "ads.json")); }

AdsConfig AdsConfig::FromText(const std::string& json) { return Read(SettingsReader::FromText(json, "ad settings")); }

// The whole id must match; sharing the publisher part is not enough. AdRuntime::Fills relies on
// this to give these units an ad whatever the fill rate.
bool AdsConfig::IsPublishedTestUnit(const std::string& unitId) {
    static const char* kTestUnits[] = {
        "ca-app-pub-3940256099942544/6300978111",  // banner
        "ca-app-pub-3940256099942544/1033173712",  // interstitial
        "ca-app-pub-3940256099942544/5224354917",  // rewarded
        "ca-app-pub-3940256099942544/5354046379",  // rewarded interstitial
        "ca-app-pub-3940256099942544/3419835294",  // app open
    };
    return std::any_of(std::begin(kTestUnits), std::end(kTestUnits), [&](const char* id) { return unitId == id; });
}

}  // namespace rs
