/*
 * Describes the box to the physics code in unscaled local units.
 */
#include "platform/physics/BoxCollider.h"

namespace rs {

ShapeDesc BoxCollider::Shape() const { return ShapeDesc::Box(size, center); }

}  // namespace rs
