/*
 * Places a ground disc under an object, taking position and size from the merged bounds of its
 * meshes, or from its transform when a radius is set.
 */
#include "platform/render/BlobShadow.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

bool BlobShadow::Compute(glm::vec3& point, float& radiusOut, float& opacityOut) const {
    glm::vec3 p = transform().position();
    float r = radius;
    if (r <= 0.0f) {
        bool any = false;
        Bounds b;
        for (MeshRenderer* mr : gameObject().GetComponentsInChildren<MeshRenderer>()) {
            if (!mr->mesh) continue;
            Bounds wb = mr->worldBounds();
            if (!any) b = wb;
            else b.Encapsulate(wb);
            any = true;
        }
        if (!any) return false;
        // Uses the lowest point, so height is the gap beneath the object.
        p = glm::vec3(b.center.x, b.min().y, b.center.z);
        r = std::max(b.extents.x, b.extents.z) * 1.25f;
    }
    float height = p.y - groundHeight;
    float fade = fadeHeight > 0.0f ? 1.0f - std::clamp(height / fadeHeight, 0.0f, 1.0f) : 1.0f;
    opacityOut = std::clamp(opacity, 0.0f, 1.0f) * fade;
    // At height 2 with fadeHeight 4, the disc is 1.3 times as wide and half as strong.
    radiusOut = r * (1.0f + std::max(0.0f, height) * 0.15f);
    point = {p.x, groundHeight, p.z};
    return opacityOut > 0.0f && radiusOut > 0.0f && height > -0.5f;
}

}  // namespace rs
