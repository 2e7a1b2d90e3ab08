#pragma once
// Marks an object's box as solid for the navmesh bake: it cuts a hole, an agent radius wide,
// into whatever floor it stands on. `size` around `center`, in the object's local space.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace rs {

class NavObstacle : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    glm::mat4 WorldBox() const;
};

}  // namespace rs
