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

void AvoidAds::Apply(float shift) {
    RectTransform* rect = rect_.get();
    if (!rect) return;
    shift_ = shift;
    rect->anchoredPosition = home_ - (away == Away::Down ? glm::vec2(0.0f, shift) : glm::vec2(shift, 0.0f));
}

void AvoidAds::LateUpdate() {
    RectTransform* rect = rect_.get();
    if (!rect || !rect->laidOut()) return;
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    AdScreen* screen = engine().Get<AdScreen>();
    const AdCanvas* ads = screen ? screen->canvas() : nullptr;
    const float unit = canvas ? canvas->ScaleFactor(engine().input().screenSize) : 1.0f;
    if (!ads || unit <= 0.0f) {
        if (shift_ != 0.0f) Apply(0.0f);
        return;
    }
    const float followed = follows ? follows->shift() : 0.0f;
    // Where the element would be if it had not moved (pixels, y up).
    Rect home = rect->screenRect();
    if (away == Away::Down) home.y += shift_ * unit;
    else home.x += shift_ * unit;
    float needed = 0.0f;
    for (const Rect& covered : ads->CoveredAreas()) {
        Rect moved = home;
        if (away == Away::Down) moved.y -= followed * unit;
        else moved.x -= followed * unit;
        if (moved.Intersect(covered).Empty()) continue;
        const float gap = margin * unit;
        needed = std::max(needed, away == Away::Down ? home.y + home.h - covered.y + gap : home.x + home.w - covered.x + gap);
    }
    const float shift = std::max(followed, needed / unit);
    if (std::abs(shift - shift_) > 0.01f) Apply(shift);
}

void AvoidAds::OnDisable() {
    if (started_ && shift_ != 0.0f) Apply(0.0f);
}

}  // namespace rs
