/*
 * Describes the collider's mesh by sharing its pointer, without copying triangles.
 */
#include "platform/physics/MeshCollider.h"

namespace rs {

ShapeDesc MeshCollider::Shape() const {
    ShapeDesc s = ShapeDesc::Mesh(sharedMesh);
    s.center = center;
    return s;
}

}  // namespace rs
