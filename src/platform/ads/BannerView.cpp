/*
 * Keeps a banner's place on the overlay and turns what happens to it into events. The overlay's
 * slot holds the loaded and visible flags, and the view looks it up by id each time because it may
 * be gone. LoadAd fills the slot after the latency, and both a load and a Show try to record the
 * impression. Raise keeps the view alive until the report thread has run the event.
 */
#include "platform/ads/BannerView.h"

#include "platform/ads/AdRuntime.h"
#include "platform/engine/Log.h"

namespace rs {

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position) {
    slot_ = AdRuntime::Current().overlay().AddBanner(unitId_, size_, position_);
}

template <class F>
void BannerView::Raise(F raise) {
    auto self = shared_from_this();
    AdRuntime::Current().PostReport([self, raise = std::move(raise)] {
        // Checked when the job runs, so events queued before Destroy but not yet delivered are
        // dropped.
        if (!self->destroyed_) raise(*self);
    });
}

bool BannerView::IsLoaded() const {
    const BannerSlot* slot = AdRuntime::Current().overlay().FindBanner(slot_);
    return slot && slot->loaded;
}

bool BannerView::IsVisible() const {
    const BannerSlot* slot = AdRuntime::Current().overlay().FindBanner(slot_);
    return slot && slot->loaded && slot->visible;
}

void BannerView::RecordImpression() {
    // Counts once per banner object, not per load: a banner loaded while hidden gets its
    // impression at the first Show, and later loads add none.
    if (impressed_ || !IsVisible()) return;
    impressed_ = true;
    AdValue value;
    value.Value = AdRuntime::Current().config().paidValueMicros;
    value.CurrencyCode = AdRuntime::Current().config().paidCurrency;
    Raise([value](BannerView& b) {
        b.OnAdImpressionRecorded.Raise();
        b.OnAdPaid.Raise(value);
    });
}

void BannerView::LoadAd(const AdRequest& /*request*/) {
    if (destroyed_) {
        Log::Warning("LoadAd was called on a destroyed banner ({})", unitId_);
        return;
    }
    AdRuntime& rt = AdRuntime::Current();
    // Held weakly so that a pending load does not keep a dropped banner alive; the load then ends
    // without a report.
    std::weak_ptr<BannerView> weak = weak_from_this();
    if (weak.expired()) {
        Log::Error("A banner must be made with std::make_shared before it loads ({})", unitId_);
        return;
    }
    rt.AfterLoadLatency([&rt, weak] {
        auto self = weak.lock();
        if (!self || self->destroyed_) return;
        // A failed reload leaves the slot's loaded flag alone, so an ad from an earlier load
        // stays.
        if (auto error = rt.FirstNetworkLoadOutcome(self->unitId_)) {
            self->Raise([error = *error](BannerView& b) { b.OnBannerAdLoadFailed.Raise(error); });
            return;
        }
        if (BannerSlot* slot = rt.overlay().FindBanner(self->slot_)) slot->loaded = true;
        self->Raise([](BannerView& b) { b.OnBannerAdLoaded.Raise(); });
        self->RecordImpression();
    });
}

void BannerView::Show() {
    if (destroyed_) return;
    if (BannerSlot* slot = AdRuntime::Current().overlay().FindBanner(slot_)) slot->visible = true;
    RecordImpression();
}

void BannerView::Hide() {
    if (destroyed_) return;
    if (BannerSlot* slot = AdRuntime::Current().overlay().FindBanner(slot_)) slot->visible = false;
}

void BannerView::Destroy() {
    // The exchange lets just the first call through to remove the slot.
    if (destroyed_.exchange(true)) return;
    AdRuntime::Current().overlay().RemoveBanner(slot_);
}

void BannerView::Click() {
    if (!IsVisible()) return;
    Raise([](BannerView& b) {
        b.OnAdClicked.Raise();
        b.OnAdFullScreenContentOpened.Raise();
        b.OnAdFullScreenContentClosed.Raise();
    });
}

}  // namespace rs
