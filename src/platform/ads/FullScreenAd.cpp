/*
 * Carries the shared life of a full-screen ad: a timed load check, one showing and the events that
 * follow. Present gives the overlay a description of the show with close and click callbacks, and
 * these pass their events to the report thread through Raise. The callbacks hold the ad, so it
 * stays alive even if the caller drops its pointer.
 */
#include "platform/ads/FullScreenAd.h"

#include "platform/ads/AdRuntime.h"
#include "platform/engine/Log.h"

namespace rs {

void FullScreenAd::Destroy() { destroyed_ = true; }

void FullScreenAd::Report(std::function<void()> job) { AdRuntime::Current().PostReport(std::move(job)); }

void FullScreenAd::ScheduleLoad(const std::string& unitId, std::function<void(std::optional<LoadAdError>)> atDue) {
    AdRuntime& rt = AdRuntime::Current();
    rt.AfterLoadLatency([&rt, unitId, atDue = std::move(atDue)] { atDue(rt.FirstNetworkLoadOutcome(unitId)); });
}

void FullScreenAd::Raise(std::function<void(FullScreenAd&)> raise) {
    auto self = shared_from_this();
    Report([self, raise = std::move(raise)] {
        // Checked at delivery, so Destroy also silences events already queued.
        if (!self->destroyed_) raise(*self);
    });
}

void FullScreenAd::Present(std::function<void(const Reward&)> onReward) {
    // A destroyed ad can only log, since Raise would drop its failure event; a spent one does
    // report the failure.
    if (destroyed_) {
        Log::Warning("Show was called on a destroyed {} ad ({})", AdFormatName(format_), unitId_);
        return;
    }
    auto fail = [this](std::string message) {
        Raise([message](FullScreenAd& ad) {
            AdError error;
            error.code = 1;
            error.message = message;
            ad.OnAdFullScreenContentFailed.Raise(error);
        });
    };
    if (spent_) {
        fail("The ad has already been shown.");
        return;
    }
    AdRuntime& rt = AdRuntime::Current();
    const AdsConfig& config = rt.config();
    const bool rewarded = format_ == AdFormat::Rewarded || format_ == AdFormat::RewardedInterstitial;
    FullScreenShow show;
    show.network = "AdMob";
    show.format = AdFormatName(format_);
    show.unitId = unitId_;
    // Both rewarded formats take the last branch. The defaults are 5 seconds for an interstitial,
    // 4 for app open and 15 for rewarded.
    show.duration = format_ == AdFormat::Interstitial ? config.interstitialSeconds
                    : format_ == AdFormat::AppOpen    ? config.appOpenSeconds
                                                      : config.rewardedSeconds;
    show.closeAfter = config.closeButtonDelaySeconds;
    auto self = std::static_pointer_cast<FullScreenAd>(shared_from_this());
    show.onClose = [self, rewarded, onReward = std::move(onReward)](bool watchedToEnd) {
        // The reward is posted before the closed event. A rewarded ad closed at 8 of 15 seconds
        // posts just the closed event.
        if (rewarded && watchedToEnd && onReward) {
            self->Raise([onReward](FullScreenAd&) { onReward(Reward{"coins", 10.0}); });
        }
        self->Raise([](FullScreenAd& ad) { ad.OnAdFullScreenContentClosed.Raise(); });
    };
    show.onClick = [self] { self->Raise([](FullScreenAd& ad) { ad.OnAdClicked.Raise(); }); };
    if (!rt.overlay().Begin(std::move(show))) {
        fail("Another full-screen ad or form is already on screen.");
        return;
    }
    // Set after the overlay has accepted the show, so a refused ad can be tried again.
    spent_ = true;
    AdValue value;
    value.Value = config.paidValueMicros;
    value.CurrencyCode = config.paidCurrency;
    Raise([value](FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened.Raise();
        ad.OnAdImpressionRecorded.Raise();
        ad.OnAdPaid.Raise(value);
    });
}

}  // namespace rs
