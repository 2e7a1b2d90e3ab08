/*
 * Delivers a load's outcome through Report: a new ad without an error, or a null ad with the
 * error; an empty callback is skipped.
 */
#include "platform/ads/RewardedInterstitialAd.h"

namespace rs {

void RewardedInterstitialAd::Load(const std::string& unitId, const AdRequest& /*request*/, LoadCallback callback) {
    ScheduleLoad(unitId, [unitId, callback = std::move(callback)](std::optional<LoadAdError> error) {
        std::shared_ptr<RewardedInterstitialAd> ad;
        if (!error) ad.reset(new RewardedInterstitialAd(unitId));
        Report([callback, ad, error] {
            if (callback) callback(ad, error);
        });
    });
}

}  // namespace rs
