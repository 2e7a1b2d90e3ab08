/*
 * Lets test failures print a body's index and generation, and adds a box of a given full size to a
 * world in one call.
 */
#pragma once
// Helpers shared by the physics tests.
#include <ostream>

#include "platform/physics/PhysicsWorld.h"

namespace rs {
// GoogleTest finds this by argument-dependent lookup, so it must stay in BodyId's namespace.
inline void PrintTo(const BodyId& id, std::ostream* os) { *os << "body " << id.index << ":" << id.generation; }
}  // namespace rs

namespace physics_test {

inline rs::BodyId AddBox(rs::PhysicsWorld& w, glm::vec3 size, glm::vec3 pos, int layer = 0, bool trigger = false,
                         rs::BodyKind kind = rs::BodyKind::Static) {
    rs::BodyDesc d;
    d.shape = rs::ShapeDesc::Box(size);
    d.position = pos;
    d.layer = layer;
    d.trigger = trigger;
    d.kind = kind;
    return w.AddBody(d);
}

}  // namespace physics_test
