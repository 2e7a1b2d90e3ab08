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
        // Mouse motion, the right stick and the protocol's look drag the view when no finger
        // does; without them this reads (0, 0). A mouse held down is dragging something else
        // (the stick, a slider), so its motion is left out.
        TouchDist = input.lookDelta();
        if (input.GetMouseButton(0)) TouchDist -= input.mouseDelta();
        return;
    }
    // The touch is looked up by its index in the current list, which the pointer id names.
    const glm::vec2 now = PointerId >= 0 && PointerId < input.touchCount() ? input.GetTouch(PointerId).position
                                                                           : input.mousePosition();
    TouchDist = now - PointerOld;
    PointerOld = now;
}
