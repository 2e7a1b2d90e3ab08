#pragma once
// World-space boxes, and the interface through which anything that draws reports its box.
#include <glm/glm.hpp>

namespace rs {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const glm::vec3& lo, const glm::vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    void Encapsulate(const Bounds& other) { *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max())); }
    bool Contains(const glm::vec3& p) const {
        return glm::all(glm::greaterThanEqual(p, min())) && glm::all(glm::lessThanEqual(p, max()));
    }
};

// Implemented by renderer components (MeshRenderer, …).
class RendererBounds {
public:
    virtual ~RendererBounds() = default;
    virtual Bounds worldBounds() const = 0;
};

}  // namespace rs
