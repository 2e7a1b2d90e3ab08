#pragma once
// A banner of the first network: created with a unit id, a size and a position (it takes
// its place on screen at once, empty until loaded), loaded with a request, shown, hidden and
// destroyed. A loaded banner is displayed unless hidden. Make it with std::make_shared; calls
// on the main thread; events arrive on the report thread, never after Destroy. A banner
// dropped without Destroy stays on screen, as the real SDK's native view does.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

namespace rs {

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    AdEvent<> OnBannerAdLoaded;
    AdEvent<const LoadAdError&> OnBannerAdLoadFailed;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<const AdValue&> OnAdPaid;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    // A click on the banner: it opens (the stand-in has no landing page) and closes again.
    void Click();

    bool IsDestroyed() const { return destroyed_; }
    bool IsLoaded() const;
    bool IsVisible() const;
    const std::string& GetAdUnitID() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    std::uint64_t slot() const { return slot_; }

private:
    template <class F>
    void Raise(F raise);
    void RecordImpression();

    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    std::uint64_t slot_ = 0;
    std::atomic<bool> destroyed_{false};
    bool impressed_ = false;
};

}  // namespace rs
