#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/FullScreenAd.h"

namespace rs {

class AppOpenAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<LoadAdError>)>;
    // Reports on the report thread with the ad, or with the error.
    static void Load(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request, LoadCallback callback);
    void Show() { Present({}); }

private:
    explicit AppOpenAd(std::string unitId) : FullScreenAd(AdFormat::AppOpen, std::move(unitId)) {}
};

}  // namespace rs
