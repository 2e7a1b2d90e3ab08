#include "platform/render/Frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace rs {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix combine into the clip planes (x, y and z between -w and w).
    const glm::mat4 t = glm::transpose(m);
    planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
}

bool Frustum::Outside(glm::vec3 centre, glm::vec3 half) const {
    for (const glm::vec4& p : planes_) {
        const glm::vec3 n(p);
        // The box's reach toward the plane's inside, against how far its centre lies outside.
        if (glm::dot(n, centre) + p.w < -glm::dot(glm::abs(n), half)) return true;
    }
    return false;
}

}  // namespace rs
