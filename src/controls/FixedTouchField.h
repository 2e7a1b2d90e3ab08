#pragma once
#include <glm/glm.hpp>

#include "core/Game.h"
#include "platform/engine/Input.h"

// A screen area that measures finger drags. The UI routes its pointer down and up here;
// each frame it turns the pressing pointer's motion into `TouchDist` (pixels since last frame).
// While nothing presses it, the control protocol's look is the drag, so tools turn the view
// as a finger would.
class FixedTouchField : public Component {
public:
    glm::vec2 TouchDist{0.0f};
    glm::vec2 PointerOld{0.0f};
    int PointerId = 0;
    bool Pressed = false;

    void OnPointerDown(const PointerEvent& eventData);
    void OnPointerUp(const PointerEvent& eventData);
    void Update() override;
};
