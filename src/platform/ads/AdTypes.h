/*
 * Plain data with usable defaults, passed between the callers and the SDK side. The error types
 * share AdError's fields and add no virtual functions, so each is held and copied as its own type.
 * The name functions give text for the enums.
 */
#pragma once
// Value types of the first ad network's SDK stand-in: requests, errors, paid values, rewards,
// sizes and positions, the app state and the SDK's request configuration.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rs {

struct AdRequest {
    std::vector<std::string> keywords;
};

// The default code 0 equals LoadAdError::kInternalError, so a load error whose code was never set
// reads as an internal error, not as success.
struct AdError {
    int code = 0;
    std::string domain = "com.google.android.gms.ads";
    std::string message;
    int GetCode() const { return code; }
    const std::string& GetDomain() const { return domain; }
    const std::string& GetMessage() const { return message; }
};

struct LoadAdError : AdError {
    static constexpr int kInternalError = 0;
    static constexpr int kInvalidRequest = 1;
    static constexpr int kNetworkError = 2;
    static constexpr int kNoFill = 3;
};

// What the ad inspector reports when it closes with a problem.
struct AdInspectorError : AdError {};

struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    Precision precision = Precision::Estimated;
    // One currency unit is 1,000,000 here, so 1,500,000 with "USD" means 1.50 dollars.
    long long Value = 0;  // micro-units of the currency
    std::string CurrencyCode = "USD";
};

struct Reward {
    std::string Type = "coins";
    double Amount = 0.0;
};

// The default size equals Banner(), and two sizes are equal when both width and height match.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    static AdSize Leaderboard() { return {728, 90}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* AdPositionName(AdPosition position);

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

enum class AppState { Background, Foreground };
const char* AppStateName(AppState state);

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
const char* AdFormatName(AdFormat format);

// Unspecified is kept apart from False, so leaving the tag unset differs from an explicit no.
enum class TagForChildDirectedTreatment { Unspecified, True, False };

struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> TestDeviceIds;
};

// An adapter counts as ready unless its state is set otherwise.
struct AdapterStatus {
    enum class State { NotReady, Ready };
    State InitializationState = State::Ready;
    std::string Description;
};

struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
};

}  // namespace rs
