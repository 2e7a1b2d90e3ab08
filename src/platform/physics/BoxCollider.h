#pragma once
// An axis-aligned box in the object's local space: `size` around `center`.
#include "platform/physics/Collider.h"

namespace rs {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

protected:
    ShapeDesc Shape() const override;
};

}  // namespace rs
