#pragma once
// Surface look of a mesh: base colour (alpha below 1 draws blended), emission, an optional
// texture and shading flags. Colours are also reachable by name, as game code sets them:
// "Color" / "_Color" / "BaseColor" is the base colour, "Emission" / "_EmissionColor" /
// "EmissionColor" the emission; any other name is kept for the game to read back.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/render/Texture.h"

namespace rs {

class Material {
public:
    Material() = default;
    explicit Material(glm::vec4 baseColour) : base_(baseColour) {}

    glm::vec4 BaseColor() const { return base_; }
    void SetBaseColor(glm::vec4 c) { base_ = c; }
    glm::vec4 Emission() const { return emission_; }
    void SetEmission(glm::vec4 c) { emission_ = c; }

    void SetColor(std::string_view name, glm::vec4 c);
    // An unknown name logs a warning and gives opaque black.
    glm::vec4 GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;

    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }

    // Faceted look from screen-space derivatives, whatever the mesh's normals.
    bool flatShading = false;
    // Skips lighting and fog (signs, screens, glowing lamps).
    bool unlit = false;
    // Draws back faces too (thin planes seen from both sides).
    bool doubleSided = false;
    // 0 = matte; the low-poly style keeps highlights faint.
    float specular = 0.15f;
    // Share of the sky mirrored at grazing angles (glass, polished paint and steel); 0 = none.
    float reflectivity = 0.0f;

private:
    glm::vec4 base_{1.0f};
    glm::vec4 emission_{0.0f, 0.0f, 0.0f, 1.0f};
    std::map<std::string, glm::vec4, std::less<>> extra_;
    std::shared_ptr<Texture> texture_;
};

}  // namespace rs
