#pragma once
// The six planes of a view-projection's clip volume, for turning away meshes that cannot
// reach the screen before the rasteriser transforms a single vertex of them.
#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace rs {

class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // A world-space box given by its centre and half extents lies wholly outside one plane.
    bool Outside(glm::vec3 centre, glm::vec3 halfExtents) const;

private:
    std::array<glm::vec4, 6> planes_{};  // xyz inward normal, w offset: inside when dot >= -w
};

}  // namespace rs
