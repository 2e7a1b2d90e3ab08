#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/FullScreenAd.h"

namespace rs {

class InterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>)>;
    // Reports on the report thread with the ad, or with the error.
    static void Load(const std::string& unitId, const AdRequest& request, LoadCallback callback);
    void Show() { Present({}); }

private:
    explicit InterstitialAd(std::string unitId) : FullScreenAd(AdFormat::Interstitial, std::move(unitId)) {}
};

}  // namespace rs
