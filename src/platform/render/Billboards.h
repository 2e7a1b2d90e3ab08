#pragma once
// Components that draw camera-facing quads (particles) implement this beside Component; the
// render module collects them each frame.
#include <vector>

#include <glm/glm.hpp>

namespace rs {

struct Billboard {
    glm::vec3 position{0.0f};
    float size = 0.1f;
    glm::vec4 colour{1.0f};
};

class BillboardSource {
public:
    virtual ~BillboardSource() = default;
    virtual void CollectBillboards(std::vector<Billboard>& out) const = 0;
};

}  // namespace rs
