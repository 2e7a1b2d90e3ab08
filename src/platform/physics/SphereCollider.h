#pragma once
// A sphere of `radius` around `center`; a non-uniform scale uses its largest axis.
#include "platform/physics/Collider.h"

namespace rs {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    ShapeDesc Shape() const override;
};

}  // namespace rs
