#pragma once
// What the first network's full-screen formats share: their events, whether they can be
// shown, showing (once: a shown ad is spent) and destruction. Ads are made by each format's
// Load and handed out as shared pointers. Calls on the main thread; events arrive on the
// report thread, never after Destroy.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

namespace rs {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<const AdError&> OnAdFullScreenContentFailed;
    AdEvent<const AdValue&> OnAdPaid;

    // Loaded, not shown yet and not destroyed.
    bool CanShowAd() const { return !destroyed_ && !spent_; }
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    const std::string& GetAdUnitID() const { return unitId_; }
    AdFormat format() const { return format_; }

protected:
    FullScreenAd(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}
    // Puts the ad on screen; `onReward` (rewarded formats) is reported when it was watched
    // to the end before being closed.
    void Present(std::function<void(const Reward&)> onReward);
    // Runs `atDue` on the main thread once the load's latency has passed, with its outcome.
    static void ScheduleLoad(const std::string& unitId, std::function<void(std::optional<LoadAdError>)> atDue);
    static void Report(std::function<void()> job);

private:
    void Raise(std::function<void(FullScreenAd&)> raise);
    AdFormat format_;
    std::string unitId_;
    std::atomic<bool> destroyed_{false};
    bool spent_ = false;
};

}  // namespace rs
