#pragma once
// The station's surfaces, painted once per run by the bitmap painter and shared by every
// GamePlay load: asphalt with grain, patches and lane lines, concrete slabs with joints and
// oil stains, mottled grass, brushed steel, glass that mirrors the sky, the brand's colours.
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace rs {
class Material;
}

class StationMaterials {
public:
    // Road asphalt, 12 m of two-lane road across its 9 m width per tile, lines painted in.
    static std::shared_ptr<rs::Material> Road();
    // Forecourt concrete, 8 m tiles of four slabs.
    static std::shared_ptr<rs::Material> Concrete();
    // Bare asphalt for lanes and the horizon road, 8 m tiles.
    static std::shared_ptr<rs::Material> Asphalt();
    static std::shared_ptr<rs::Material> Grass();
    static std::shared_ptr<rs::Material> Steel();
    // Tinted glass mirroring the sky (car windows, the totem's face).
    static std::shared_ptr<rs::Material> Glass(glm::vec3 tint = {0.20f, 0.28f, 0.36f});
    // A plain colour, optionally glowing; each call a material of its own, free to be tinted.
    static std::shared_ptr<rs::Material> Paint(glm::vec3 colour, float emission = 0.0f);

    static constexpr glm::vec3 kBrand{0.86f, 0.13f, 0.10f};
    static constexpr glm::vec3 kBrandDark{0.55f, 0.07f, 0.06f};
    static constexpr glm::vec3 kCream{0.96f, 0.95f, 0.91f};
    static constexpr glm::vec3 kKerb{0.72f, 0.72f, 0.70f};

    // Scales a mesh's texture coordinates so a texture tile covers `tile` metres of a face
    // `size` metres across.
    static rs::MeshData Tiled(rs::MeshData mesh, glm::vec2 size, glm::vec2 tile);
};
