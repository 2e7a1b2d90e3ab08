#pragma once
// What the ad stand-ins put on screen, for the renderer to draw and for input to respect:
// at most one full-screen item (an ad, or the consent form) covering the game, and the
// banners. A full-screen ad reads "Advertisement" with a countdown until its close button
// (`CloseAd`) is available; closing it calls Close(). A rewarded format counts as watched
// only when its full length has passed in real time before the close. The consent form's
// buttons (`ConsentAccept`, `ConsentDecline`) call AcceptConsent / DeclineConsent.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace rs {

struct BannerSlot {
    std::uint64_t id = 0;
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    bool loaded = false;
    bool visible = true;
};

struct FullScreenShow {
    std::string network;  // "AdMob" or "Orrin"
    std::string format;   // "Interstitial", "Rewarded", ...
    std::string unitId;
    double duration = 5.0;     // real seconds for the whole ad
    double closeAfter = 5.0;   // real seconds until the close button
    std::function<void(bool watchedToEnd)> onClose;
    std::function<void()> onClick;
};

class AdOverlay {
public:
    static constexpr const char* kTitle = "Advertisement";

    explicit AdOverlay(std::function<double()> clock) : clock_(std::move(clock)) {}

    // The running engine's overlay.
    static AdOverlay& Current();

    // Full screen ---------------------------------------------------------------------
    bool coversGame() const { return show_.has_value() || consent_ != nullptr; }
    bool showingAd() const { return show_.has_value(); }
    bool showingConsentForm() const { return consent_ != nullptr; }
    const FullScreenShow* current() const { return show_ ? &*show_ : nullptr; }
    double secondsShown() const;
    double secondsUntilClose() const;   // 0 once the close button is there
    bool closeAvailable() const;
    bool watchedToEnd() const;
    // The close button: false (and nothing happens) when no ad shows or its button is not
    // there yet.
    bool Close();
    void Click();
    bool AcceptConsent() { return ChooseConsent(true); }
    bool DeclineConsent() { return ChooseConsent(false); }

    // Banners ---------------------------------------------------------------------------
    const std::vector<BannerSlot>& banners() const { return banners_; }
    std::size_t visibleBannerCount() const;

    // SDK side ------------------------------------------------------------------------------
    bool Begin(FullScreenShow show);
    bool BeginConsent(std::function<void(bool accepted)> onChoice);
    std::uint64_t AddBanner(std::string unitId, AdSize size, AdPosition position);
    BannerSlot* FindBanner(std::uint64_t id);
    void RemoveBanner(std::uint64_t id);

    // Called after a show, a close, a consent choice or a banner added or removed, so the ad
    // screen follows within the same frame (before that frame's pointers are routed).
    std::function<void()> onChanged;

private:
    void Changed() const {
        if (onChanged) onChanged();
    }
    bool ChooseConsent(bool accepted);
    double Now() const { return clock_ ? clock_() : 0.0; }

    std::function<double()> clock_;
    std::optional<FullScreenShow> show_;
    double shownAt_ = 0.0;
    std::shared_ptr<std::function<void(bool)>> consent_;
    std::vector<BannerSlot> banners_;
    std::uint64_t nextBanner_ = 0;
};

}  // namespace rs
