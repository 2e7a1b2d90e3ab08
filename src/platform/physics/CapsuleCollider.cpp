/*
 * Describes the capsule to the physics code in unscaled local units.
 */
#include "platform/physics/CapsuleCollider.h"

namespace rs {

ShapeDesc CapsuleCollider::Shape() const { return ShapeDesc::Capsule(radius, height, center); }

}  // namespace rs
