#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/FullScreenAd.h"

namespace rs {

class RewardedAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)>;
    // Reports on the report thread with the ad, or with the error.
    static void Load(const std::string& unitId, const AdRequest& request, LoadCallback callback);
    // `onReward` is reported only when the ad was watched to its end before being closed.
    void Show(std::function<void(const Reward&)> onReward) { Present(std::move(onReward)); }

private:
    explicit RewardedAd(std::string unitId) : FullScreenAd(AdFormat::Rewarded, std::move(unitId)) {}
};

}  // namespace rs
