/*
 * Makes an app-open ad once the shared load step reports no error, and hands it, or the error, to
 * the caller.
 */
#include "platform/ads/AppOpenAd.h"

namespace rs {

void AppOpenAd::Load(const std::string& unitId, ScreenOrientation orientation, const AdRequest& /*request*/, LoadCallback callback) {
    (void)orientation;
    ScheduleLoad(unitId, [unitId, callback = std::move(callback)](std::optional<LoadAdError> error) {
        std::shared_ptr<AppOpenAd> ad;
        // std::make_shared cannot reach the private constructor.
        if (!error) ad.reset(new AppOpenAd(unitId));
        Report([callback, ad, error] {
            if (callback) callback(ad, error);
        });
    });
}

}  // namespace rs
