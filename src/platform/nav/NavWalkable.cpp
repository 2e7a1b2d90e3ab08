/*
 * Computes the matrix that carries a unit cube onto the marker's box in world space.
 */
#include "platform/nav/NavWalkable.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Transform.h"

namespace rs {

glm::mat4 NavWalkable::WorldBox() const {
    // Applied right to left: size, then center, then the object's transform.
    return transform().localToWorldMatrix() * glm::translate(glm::mat4(1.0f), center) * glm::scale(glm::mat4(1.0f), size);
}

}  // namespace rs
