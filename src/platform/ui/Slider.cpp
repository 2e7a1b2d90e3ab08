/*
 * Keeps a value cleaned to its range and moves the fill and handle anchors to match. Both setters
 * store and redraw; SetValue then calls the handlers if the stored value differs.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace rs {

float Slider::Clean(float v) const {
    // std::clamp needs ordered bounds, and minValue may exceed maxValue.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clean(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float old = value_;
    SetValueWithoutNotify(v);
    if (value_ == old) return;
    // Copied so that a handler can change the list during the loop.
    auto handlers = onValueChanged;
    float now = value_;
    for (auto& h : handlers)
        if (h) Engine::Guarded([&] { h(now); }, "a slider's value change");
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    // A reversed range works too: from 10 to 0, value 4 gives 0.6.
    return std::abs(span) < 1e-9f ? 0.0f : std::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t)) return;
    SetValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin.x = 0.0f;
        f->anchorMax.x = t;
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin.x = t;
        h->anchorMax.x = t;
    }
}

}  // namespace rs
