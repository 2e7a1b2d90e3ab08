/*
 * Describes the collider as an unscaled sphere from its current fields.
 */
#include "platform/physics/SphereCollider.h"

namespace rs {

ShapeDesc SphereCollider::Shape() const { return ShapeDesc::Sphere(radius, center); }

}  // namespace rs
