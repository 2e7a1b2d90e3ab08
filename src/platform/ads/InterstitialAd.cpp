/*
 * Makes an interstitial when the shared load step reports no error, then passes it, or the error,
 * to the caller on the report thread.
 */
#include "platform/ads/InterstitialAd.h"

namespace rs {

void InterstitialAd::Load(const std::string& unitId, const AdRequest& /*request*/, LoadCallback callback) {
    ScheduleLoad(unitId, [unitId, callback = std::move(callback)](std::optional<LoadAdError> error) {
        std::shared_ptr<InterstitialAd> ad;
        if (!error) ad.reset(new InterstitialAd(unitId));
        Report([callback, ad, error] {
            if (callback) callback(ad, error);
        });
    });
}

}  // namespace rs
