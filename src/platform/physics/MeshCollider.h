#pragma once
// A triangle mesh in the object's local space. It never simulates: under a simulated
// Rigidbody it follows its transform kinematically. Rays hit its front faces only.
#include <memory>

#include "platform/physics/Collider.h"

namespace rs {

class MeshCollider : public Collider {
public:
    std::shared_ptr<const TriangleMeshData> sharedMesh;

protected:
    ShapeDesc Shape() const override;
    bool Simulatable() const override { return false; }
};

}  // namespace rs
