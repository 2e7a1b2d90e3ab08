/*
 * Turns a held pointer or the device axes into one shaped deflection and moves the knob to match.
 * OnPointerDown claims the stick and OnDrag stores the shaped offset in input_; while no pointer
 * holds it, Current() can read the axes instead and Update redraws the knob from that. Snapping is
 * applied last, in Horizontal and Vertical, so it changes neither the stored input nor the knob.
 */
#include "platform/input/FixedJoystick.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace rs {
namespace {

bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

glm::vec2 FixedJoystick::ScreenSize() const {
    glm::vec2 s = engine().input().screenSize;
    // A size that is unset or not finite is replaced by a usable one, so the fallback base
    // position and radius stay meaningful.
    if (!Finite(s) || s.x < 1.0f || s.y < 1.0f) return {1280.0f, 720.0f};
    return s;
}

const RectTransform* FixedJoystick::LaidOutBase() const {
    const RectTransform* base = base_.Get([&] { return GetComponent<RectTransform>(); });
    return base && base->laidOut() && !base->screenRect().Empty() ? base : nullptr;
}

glm::vec2 FixedJoystick::BaseCenter() const {
    if (const RectTransform* base = LaidOutBase()) return base->screenRect().Center();
    return baseAnchor * ScreenSize();
}

float FixedJoystick::BaseRadius() const {
    const RectTransform* base = LaidOutBase();
    float r = base ? 0.5f * std::min(base->screenRect().w, base->screenRect().h) : baseRadiusFraction * ScreenSize().y;
    // OnDrag divides by this radius, so it is never below one pixel, even for a NaN or a tiny
    // base.
    return std::isfinite(r) && r >= 1.0f ? r : 1.0f;
}

void FixedJoystick::SetHandle(glm::vec2 pixels) {
    handle_ = pixels;
    RectTransform* knob = handle.get();
    if (!knob) return;
    const Canvas* canvas = canvas_.Get([&] { return knob->gameObject().GetComponentInParent<Canvas>(); });
    const float unit = canvas ? canvas->ScaleFactor(ScreenSize()) : 1.0f;
    // Converts screen pixels to canvas units: at a scale factor of 2, an offset of 60 pixels
    // becomes 30. A factor that is not positive counts as 1.
    knob->anchoredPosition = pixels / (unit > 0.0f ? unit : 1.0f);
}

glm::vec2 FixedJoystick::Shape(glm::vec2 raw) const {
    if (!Finite(raw)) return glm::vec2(0.0f);
    // The unused axis is cleared before the length is measured, so a sideways push on a vertical
    // stick cannot get past the dead zone.
    if (axisOptions == AxisOptions::Horizontal) raw.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) raw.x = 0.0f;
    const float magnitude = glm::length(raw);
    if (magnitude <= std::max(0.0f, deadZone)) return glm::vec2(0.0f);
    // Only deflections beyond the circle are rescaled: (3, 4) has length 5 and becomes (0.6, 0.8).
    // Shorter ones pass unchanged, so the output starts just above deadZone rather than near zero.
    return magnitude > 1.0f ? raw / magnitude : raw;
}

glm::vec2 FixedJoystick::Current() const {
    if (held() || !followDeviceAxes || !isActiveAndEnabled()) return input_;
    const Input& in = engine().input();
    return Shape({in.GetAxis("Horizontal"), in.GetAxis("Vertical")});
}

// Snapping on both axes splits the circle into eight sectors, so a slightly slanted push
// still reads as straight ahead.
float FixedJoystick::Snap(float value, AxisOptions axis, glm::vec2 whole) const {
    if (value == 0.0f) return 0.0f;
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    if (axisOptions != AxisOptions::Both) return sign;
    // The angle is measured from straight up: 0 is up, 90 sideways, 180 down. A push of (0.3, 0.9)
    // lies about 18 degrees off, so Horizontal snaps to 0 and Vertical to 1. The vector cannot be
    // zero here, because value is one of its components and was tested above.
    const float angle = glm::degrees(std::acos(std::clamp(glm::normalize(whole).y, -1.0f, 1.0f)));
    if (axis == AxisOptions::Horizontal) return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
    return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
}

float FixedJoystick::Horizontal() const {
    const glm::vec2 v = Current();
    return snapX ? Snap(v.x, AxisOptions::Horizontal, v) : v.x;
}

float FixedJoystick::Vertical() const {
    const glm::vec2 v = Current();
    return snapY ? Snap(v.y, AxisOptions::Vertical, v) : v.y;
}

void FixedJoystick::OnPointerDown(const PointerEvent& e) {
    if (held() && e.pointerId != pointer_) return;  // a second finger does not steal it
    // The pointer must be recorded first, since OnDrag ignores events from a pointer that does not
    // hold the stick.
    pointer_ = e.pointerId;
    OnDrag(e);
}

void FixedJoystick::OnDrag(const PointerEvent& e) {
    if (!held() || e.pointerId != pointer_) return;
    if (!Finite(e.position)) {
        Log::Warning("FixedJoystick \"{}\": pointer position is not a number; ignored", gameObject().name);
        return;
    }
    const float radius = BaseRadius();
    input_ = Shape((e.position - BaseCenter()) / radius);
    SetHandle(input_ * radius * handleRange);
}

void FixedJoystick::OnPointerUp(const PointerEvent& e) {
    if (!held() || e.pointerId != pointer_) return;
    pointer_ = kNoPointer;
    Reset();
}

void FixedJoystick::Reset() {
    input_ = glm::vec2(0.0f);
    SetHandle(glm::vec2(0.0f));
}

// Keys and sticks show on the handle too, so the on-screen stick mirrors what moves the player.
void FixedJoystick::Update() {
    if (held()) return;
    SetHandle(Current() * BaseRadius() * handleRange);
}

// The finger is forgotten as well: a stick shown again waits for a fresh press.
void FixedJoystick::OnDisable() {
    Reset();
    pointer_ = kNoPointer;
}

}  // namespace rs
