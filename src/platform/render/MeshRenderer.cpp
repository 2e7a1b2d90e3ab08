/*
 * Supplies a material on demand and converts a mesh's object-space box to world space.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/GameObject.h"

namespace rs {

Material& MeshRenderer::GetMaterial() {
    if (!material) material = std::make_shared<Material>();
    return *material;
}

Bounds MeshRenderer::worldBounds() const {
    glm::mat4 m = transform().localToWorldMatrix();
    if (!mesh) return {glm::vec3(m[3]), glm::vec3(0.0f)};
    glm::vec3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
    glm::vec3 wlo(1e30f), whi(-1e30f);
    // Bits 0, 1 and 2 of i pick the high x, y and z, so 5 is (hi.x, lo.y, hi.z); under rotation
    // each corner can be an extreme.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
        wlo = glm::min(wlo, w);
        whi = glm::max(whi, w);
    }
    return Bounds::FromMinMax(wlo, whi);
}

}  // namespace rs
