/*
 * Shifts one UI element so that it clears the areas the ad canvas covers. Start records the
 * resting position, LateUpdate works out the needed shift from the laid-out rect, and Apply writes
 * it relative to that resting position. Rects are in pixels and shifts in canvas units, with the
 * canvas scale factor converting between them.
 */
#include "platform/ads/ui/AvoidAds.h"

#include <algorithm>

#include "platform/ads/ui/AdCanvas.h"
#include "platform/ads/ui/AdScreen.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace rs {

void AvoidAds::Start() {
    rect_ = GetComponent<RectTransform>();
    if (rect_) home_ = rect_->anchoredPosition;
    started_ = true;
}

void AvoidAds::Apply(float shift, bool down) {
    RectTransform* rect = rect_.get();
    if (!rect) return;
    shift_ = shift;
    down_ = down;
    rect->anchoredPosition = home_ - (down ? glm::vec2(0.0f, shift) : glm::vec2(shift, 0.0f));
}

void AvoidAds::LateUpdate() {
    RectTransform* rect = rect_.get();
    if (!rect || !rect->laidOut()) return;
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    AdScreen* screen = engine().Get<AdScreen>();
    const AdCanvas* ads = screen ? screen->canvas() : nullptr;
    const float unit = canvas ? canvas->ScaleFactor(engine().input().screenSize) : 1.0f;
    if (!ads || unit <= 0.0f) {
        if (shift_ != 0.0f) Apply(0.0f, away == Away::Down);
        return;
    }
    const float followed = follows ? follows->shift() : 0.0f;
    // Where the element would be if it had not moved (pixels, y up).
    Rect home = rect->screenRect();
    // The laid-out rect already contains the present shift. Without adding it back, an element
    // that had cleared the ad would seem to need no shift and would jump back and forth.
    if (down_) home.y += shift_ * unit;
    else home.x += shift_ * unit;
    const float gap = margin * unit;
    // How far to go down, or left, to clear every covered area the element (moved with what
    // it follows) meets.
    const auto needed = [&](bool down) {
        float most = 0.0f;
        for (const Rect& covered : ads->CoveredAreas()) {
            Rect moved = home;
            if (down) moved.y -= followed * unit;
            else moved.x -= followed * unit;
            if (moved.Intersect(covered).Empty()) continue;
            // With a scale of 2, margin 12, an element at y 900 with height 100 and an ad starting
            // at y 950, this gives 900 + 100 - 950 + 24 = 74 pixels, a shift of 37 canvas units.
            most = std::max(most, down ? home.y + home.h - covered.y + gap : home.x + home.w - covered.x + gap);
        }
        return most;
    };
    // What follows goes the way its leader went.
    bool down = follows ? follows->movedDown() : away == Away::Down;
    float need = needed(down);
    // A left move that would cross the screen's left edge, such as x 50 with a need of 80, is
    // worked out again as a down move.
    if (!down && !follows && home.x - need < 0.0f) {
        down = true;
        need = needed(true);
    }
    // The need is measured from the resting place, so it is not added to the leader's shift: 20
    // followed and 37 needed give 37. Differences up to 0.01 are ignored, so rounding noise does
    // not move the element.
    const float shift = std::max(followed, need / unit);
    if (std::abs(shift - shift_) > 0.01f || down != down_) Apply(shift, down);
}

void AvoidAds::OnDisable() {
    if (started_ && shift_ != 0.0f) Apply(0.0f, down_);
}

}  // namespace rs
