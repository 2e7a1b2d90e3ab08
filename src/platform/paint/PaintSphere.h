#pragma once
// The brush: a sphere stamped where paint lands. Every covered texel of a surface inside
// the sphere takes the brush's colour by its blend mode, at `opacity`, fading over the outer
// part of the radius as `hardness` drops. The world radius is `radius` × `scale`.
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/render/Bitmap.h"

namespace rs {

class PaintableSurface;

enum class PaintBlendMode {
    AlphaBlend,     // mix toward `colour`
    Replace,        // take `colour` outright where coverage is full
    ReplaceCustom,  // take the same texel of `customTexture` (a clean look, a decal sheet)
    Multiply,       // darken by `colour`
};

class PaintSphere : public Component {
public:
    PaintBlendMode blendMode = PaintBlendMode::AlphaBlend;
    glm::vec4 colour{1.0f};
    // Pixels for ReplaceCustom, read at the painted texel's own coordinates; when empty, the
    // surface's own reveal texture.
    std::shared_ptr<const Bitmap> customTexture;
    float radius = 0.1f;
    float scale = 1.0f;
    float opacity = 1.0f;
    // 1: full strength to the edge; lower values fade the outer part of the radius.
    float hardness = 1.0f;

    float WorldRadius() const { return radius * scale; }
    // Paints `surface` around a world point. Returns the number of texels visited.
    int Stamp(PaintableSurface& surface, glm::vec3 worldPoint) const;
    // The colour a texel takes at `strength` (0..1) under this brush.
    glm::u8vec4 Blend(glm::u8vec4 current, int x, int y, float strength, const Bitmap* reveal = nullptr) const;
};

}  // namespace rs
