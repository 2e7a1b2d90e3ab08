#pragma once
// Command-line overrides of the ad settings, for the executable:
//   RegisterAdOptions(app, adOptions);   // before app.parse
//   InstallAds(engine, adOptions);       // after the engine (and its device) exist
#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace rs {

class AdRuntime;
class Engine;
struct AdsConfig;

struct AdOptions {
    std::string settingsFile;                 // empty: data/ads.json
    std::optional<double> fillRate;           // --ads-fill-rate
    std::optional<double> loadLatencySeconds; // --ads-latency
    std::optional<bool> networkReachable;     // --ads-offline
    std::optional<bool> consentRequired;      // --ads-consent
    std::optional<std::uint32_t> seed;        // --ads-seed
};

void RegisterAdOptions(CLI::App& app, AdOptions& options);
// The settings file with the overrides applied.
AdsConfig ResolveAdsConfig(const AdOptions& options);
// Gives the engine its ad runtime (the SDK stand-ins and their main-thread executor).
AdRuntime& InstallAds(Engine& engine, const AdOptions& options);

}  // namespace rs
