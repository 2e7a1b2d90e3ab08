#pragma once
// Draws a mesh with a material at its object's transform.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/RendererBounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace rs {

class MeshRenderer : public Component, public RendererBounds {
public:
    std::shared_ptr<Mesh> mesh;
    // Shared between renderers that are handed the same pointer; GetMaterial() makes one when
    // there is none, so game code can always set colours.
    std::shared_ptr<Material> material;
    // Drawn into the sun's shadow map (objects under a BlobShadow never are).
    bool castShadows = true;

    Material& GetMaterial();
    // The mesh's box through the world transform; a zero box at the object without a mesh.
    Bounds worldBounds() const override;
};

}  // namespace rs
