/*
 * Keeps the one full-screen item and the list of banners, and measures an ad's progress as clock
 * time since Begin. Begin and BeginConsent refuse while anything covers the game; Close and
 * ChooseConsent take the item down, run its callback and then announce the change.
 */
#include "platform/ads/AdOverlay.h"

#include <algorithm>
#include <memory>

#include "platform/ads/AdRuntime.h"
#include "platform/engine/Log.h"

namespace rs {

AdOverlay& AdOverlay::Current() { return AdRuntime::Current().overlay(); }

double AdOverlay::secondsShown() const { return show_ ? std::max(0.0, Now() - shownAt_) : 0.0; }

double AdOverlay::secondsUntilClose() const {
    if (!show_) return 0.0;
    return std::max(0.0, show_->closeAfter - secondsShown());
}

// The tiny tolerance keeps rounding in the time subtraction from holding the button back at the
// exact moment it is due.
bool AdOverlay::closeAvailable() const { return show_ && secondsShown() + 1e-9 >= show_->closeAfter; }

bool AdOverlay::watchedToEnd() const { return show_ && secondsShown() + 1e-9 >= show_->duration; }

bool AdOverlay::Close() {
    if (!show_) {
        Log::Warning("CloseAd pressed with no ad on screen");
        return false;
    }
    if (!closeAvailable()) {
        Log::Info("The ad's close button is not there yet ({:.1f} s to go)", secondsUntilClose());
        return false;
    }
    // Read before the show is reset, since without a show the answer would be false.
    const bool watched = watchedToEnd();
    // The show is moved out first, so the game is no longer covered when onClose runs and the
    // handler may begin another show.
    FullScreenShow ending = std::move(*show_);
    show_.reset();
    if (ending.onClose) ending.onClose(watched);
    Changed();
    return true;
}

void AdOverlay::Click() {
    if (show_ && show_->onClick) show_->onClick();
}

std::size_t AdOverlay::visibleBannerCount() const {
    return static_cast<std::size_t>(std::count_if(banners_.begin(), banners_.end(), [](const BannerSlot& b) { return b.loaded && b.visible; }));
}

bool AdOverlay::Begin(FullScreenShow show) {
    if (coversGame()) return false;
    // The button never comes later than the ad's end: a duration of 5 with closeAfter 30 becomes
    // 5.
    show.closeAfter = std::min(show.closeAfter, show.duration);
    show_ = std::move(show);
    shownAt_ = Now();
    Changed();
    return true;
}

bool AdOverlay::BeginConsent(std::function<void(bool accepted)> onChoice) {
    if (coversGame()) return false;
    consent_ = std::make_shared<std::function<void(bool)>>(std::move(onChoice));
    Changed();
    return true;
}

bool AdOverlay::ChooseConsent(bool accepted) {
    if (!consent_) {
        Log::Warning("A consent button was pressed with no consent form on screen");
        return false;
    }
    auto choice = std::move(consent_);
    consent_.reset();
    if (*choice) (*choice)(accepted);
    Changed();
    return true;
}

std::uint64_t AdOverlay::AddBanner(std::string unitId, AdSize size, AdPosition position) {
    BannerSlot slot;
    // Ids start at 1 and are not reused, so 0 never names a banner.
    slot.id = ++nextBanner_;
    slot.unitId = std::move(unitId);
    slot.size = size;
    slot.position = position;
    banners_.push_back(std::move(slot));
    Changed();
    return nextBanner_;
}

// The pointer goes into the vector, so adding or removing a banner can invalidate it; look it up
// again by id.
BannerSlot* AdOverlay::FindBanner(std::uint64_t id) {
    for (auto& b : banners_)
        if (b.id == id) return &b;
    return nullptr;
}

void AdOverlay::RemoveBanner(std::uint64_t id) {
    if (std::erase_if(banners_, [id](const BannerSlot& b) { return b.id == id; }) > 0) Changed();
}

}  // namespace rs
