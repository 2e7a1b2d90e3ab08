#include "controls/FixedTouchField.h"
#include "platform/engine/Engine.h"

void FixedTouchField::OnPointerDown(const PointerEvent& eventData) {
    Pressed = true;
    PointerId = eventData.pointerId;
    PointerOld = eventData.position;
}

void FixedTouchField::OnPointerUp(const PointerEvent&) { Pressed = false; }

void FixedTouchField::Update() {
    Input& input = engine().input();
    if (!Pressed) {
        // The protocol's look is a drag without a finger; without it this reads (0, 0).
        TouchDist = input.lookDelta();
        return;
    }
    // The touch is looked up by its index in the current list, which the pointer id names.
    const glm::vec2 now = PointerId >= 0 && PointerId < input.touchCount() ? input.GetTouch(PointerId).position
                                                                           : input.mousePosition();
    TouchDist = now - PointerOld;
    PointerOld = now;
}
