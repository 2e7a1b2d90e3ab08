/*
 * Builds the ad only when the scheduled load brings no error, then passes the ad or the error to
 * the callback through Report.
 */
#include "platform/ads/RewardedAd.h"

namespace rs {

void RewardedAd::Load(const std::string& unitId, const AdRequest& /*request*/, LoadCallback callback) {
    ScheduleLoad(unitId, [unitId, callback = std::move(callback)](std::optional<LoadAdError> error) {
        std::shared_ptr<RewardedAd> ad;
        if (!error) ad.reset(new RewardedAd(unitId));
        Report([callback, ad, error] {
            if (callback) callback(ad, error);
        });
    });
}

}  // namespace rs
