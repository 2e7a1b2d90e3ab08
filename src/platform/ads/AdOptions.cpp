/*
 * Turns command-line flags into ad settings in two steps. Parsing writes only the flags that were
 * given into AdOptions, and resolving lays those values over the settings file, so an absent flag
 * leaves the file's value alone. Registration must come before the parse and resolving after it.
 */
#include "platform/ads/AdOptions.h"

#include <CLI/CLI.hpp>

#include "platform/ads/AdRuntime.h"
#include "platform/ads/AdsConfig.h"

namespace rs {

// The callbacks keep a reference to `options`, so it must outlive the parse.
void RegisterAdOptions(CLI::App& app, AdOptions& options) {
    app.add_option("--ads-settings", options.settingsFile, "Ad settings file (default: data/ads.json)");
    app.add_option_function<double>(
           "--ads-fill-rate", [&options](double rate) { options.fillRate = rate; },
           "Share of ad loads that get an ad, 0 to 1 (test units always do)")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option_function<double>(
           "--ads-latency", [&options](double seconds) { options.loadLatencySeconds = seconds; },
           "Real seconds from an ad load request to its report")
        ->check(CLI::Range(0.0, 600.0));
    // The flag can only switch the network off; a file that says unreachable cannot be overridden
    // to reachable from here.
    app.add_flag_callback(
        "--ads-offline", [&options] { options.networkReachable = false; }, "The ad servers cannot be reached");
    app.add_option_function<std::string>(
           "--ads-consent", [&options](const std::string& v) { options.consentRequired = (v == "required"); },
           "Whether the consent service asks for consent: required or not-required")
        ->check(CLI::IsMember({"required", "not-required"}));
    app.add_option_function<std::uint32_t>(
        "--ads-seed", [&options](std::uint32_t seed) { options.seed = seed; }, "Seed of the ad fill draws");
}

AdsConfig ResolveAdsConfig(const AdOptions& options) {
    AdsConfig config =
        AdsConfig::Load(options.settingsFile.empty() ? AdsConfig::DefaultPath() : std::filesystem::path(options.settingsFile));
    // Clamped again because AdOptions can also be filled in by code, without the parser's range
    // checks. With 0.5 in the file, --ads-fill-rate 0.2 gives 0.2.
    if (options.fillRate) config.fillRate = std::clamp(*options.fillRate, 0.0, 1.0);
    if (options.loadLatencySeconds) config.loadLatencySeconds = std::max(0.0, *options.loadLatencySeconds);
    if (options.networkReachable) config.networkReachable = *options.networkReachable;
    if (options.consentRequired) config.consentRequired = *options.consentRequired;
    if (options.seed) config.seed = *options.seed;
    return config;
}

AdRuntime& InstallAds(Engine& engine, const AdOptions& options) { return AdRuntime::Install(engine, ResolveAdsConfig(options)); }

}  // namespace rs
