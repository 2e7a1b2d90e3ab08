#pragma once
// The on-screen movement stick: a round base at a fixed place on the screen and a handle that
// follows the pressing finger. Its values are in [-1, 1] per axis and stay inside the unit
// circle. While no pointer holds it, the engine's "Horizontal"/"Vertical" axes (keys, the
// gamepad's left stick, the control protocol's `input`) drive it instead, so a walker reading
// the joystick walks from any device. A disabled joystick reads only its stored pointer input,
// which disabling clears: a stick hidden while held, or hidden with a key down, moves nothing.
//
// On a UI canvas the base is the object's RectTransform (its laid-out rectangle, the circle
// inscribed in it) and `handle` is moved to show the deflection, in canvas units. Without one
// the base sits at `baseAnchor`, sized by `baseRadiusFraction`, so the logic works with no UI.
// Pointers reach it through OnPointerDown/OnDrag/OnPointerUp (a PointerArea routes them).
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/LookupCache.h"
#include "platform/engine/Ref.h"

namespace rs {

class Canvas;
class RectTransform;

enum class AxisOptions { Both, Horizontal, Vertical };

class FixedJoystick : public Component {
public:
    static constexpr int kNoPointer = -1000;

    float handleRange = 1.0f;  // how far the handle travels, as a fraction of the base radius
    float deadZone = 0.0f;     // deflections up to this magnitude read as zero
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;        // Horizontal() reads -1, 0 or 1 (by the deflection's direction)
    bool snapY = false;
    bool followDeviceAxes = true;
    glm::vec2 baseAnchor{0.16f, 0.26f};  // without a RectTransform: the base's centre, as fractions of the screen
    float baseRadiusFraction = 0.12f;    // and its radius, as a fraction of the screen height
    Ref<RectTransform> handle;           // the knob drawn at the handle's position, if any

    float Horizontal() const;
    float Vertical() const;
    glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }

    // The pointer-driven input (before snapping); zero while not held.
    glm::vec2 storedInput() const { return input_; }
    // The handle's offset from the base's centre, screen pixels.
    glm::vec2 handleAnchoredPosition() const { return handle_; }
    bool held() const { return pointer_ != kNoPointer; }
    int pointerId() const { return pointer_; }
    glm::vec2 BaseCenter() const;  // screen pixels
    float BaseRadius() const;      // pixels

    // Pointer handlers: a press takes the joystick (one pointer at a time) and drags it at once.
    void OnPointerDown(const PointerEvent& e);
    void OnDrag(const PointerEvent& e);
    void OnPointerUp(const PointerEvent& e);
    // Stored input and handle back to the centre.
    void Reset();

    void Update() override;
    void OnDisable() override;

private:
    glm::vec2 Current() const;
    glm::vec2 Shape(glm::vec2 raw) const;  // axis options, dead zone, unit circle
    float Snap(float value, AxisOptions axis, glm::vec2 whole) const;
    glm::vec2 ScreenSize() const;
    const RectTransform* LaidOutBase() const;
    void SetHandle(glm::vec2 pixels);

    glm::vec2 input_{0.0f};
    glm::vec2 handle_{0.0f};
    mutable LookupCache<RectTransform> base_;
    LookupCache<Canvas> canvas_;
    int pointer_ = kNoPointer;
};

}  // namespace rs
