#pragma once
// Marks an object's box as floor the navmesh is baked on (its top face is the floor).
// The box is `size` around `center`, both in the object's local space, so the transform's
// position, rotation and scale carry it.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace rs {

class NavWalkable : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    glm::mat4 WorldBox() const;
};

}  // namespace rs
