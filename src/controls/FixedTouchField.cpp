#include "controls/FixedTouchField.h"

void FixedTouchField::OnPointerDown(const PointerEvent& eventData) {
    Pressed = true;
    PointerId = eventData.pointerId;
    PointerOld = eventData.position;
}

void FixedTouchField::OnPointerUp(const PointerEvent&) { Pressed = false; }

void FixedTouchField::Update() {
    if (!Pressed) {
        TouchDist = glm::vec2(0.0f);
        return;
    }
    Input& input = engine().input();
    // The touch is looked up by its index in the current list, which the pointer id names.
    const glm::vec2 now = PointerId >= 0 && PointerId < input.touchCount() ? input.GetTouch(PointerId).position
                                                                           : input.mousePosition();
    TouchDist = now - PointerOld;
    PointerOld = now;
}
