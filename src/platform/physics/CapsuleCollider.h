#pragma once
// A capsule standing along the object's local Y axis.
#include "platform/physics/Collider.h"

namespace rs {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // total, caps included; along the local Y axis

protected:
    ShapeDesc Shape() const override;
};

}  // namespace rs
