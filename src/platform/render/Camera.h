#pragma once
// A perspective camera on its object's transform. Of the enabled cameras on active objects, the
// one with the highest depth draws (the first in hierarchy order on a tie).
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace rs {

class Engine;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};  // unit length
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 500.0f;
    float depth = 0.0f;

    static Camera* Active(Engine& engine);
    // Of `cameras` (enabled ones, in hierarchy order), the one Active would choose.
    static Camera* Deepest(const std::vector<Camera*>& cameras);

    // World to view: the transform's inverse, scale ignored.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Screen points are pixels with the origin at the bottom-left, as Input reports them.
    Ray ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const;
    // Viewport points run 0..1 from the bottom-left; (0.5, 0.5) is the centre of the view.
    Ray ViewportPointToRay(glm::vec2 viewportPoint, float aspect) const;
    // x, y in screen pixels (origin bottom-left), z the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const;
};

}  // namespace rs
