/*
 * Turns a brush's settings into texel changes on a surface. Stamp asks the surface for the texels
 * near a point, works out a strength for each from its distance, has Blend compute the new colour,
 * and writes it back through SetTexel so that listeners hear of it.
 */
#include "platform/paint/PaintSphere.h"

#include <algorithm>

#include "platform/paint/PaintableSurface.h"

namespace rs {

glm::u8vec4 PaintSphere::Blend(glm::u8vec4 current, int x, int y, float strength, const Bitmap* reveal) const {
    const glm::vec4 c = glm::vec4(current) / 255.0f;
    glm::vec4 target = colour;
    switch (blendMode) {
        case PaintBlendMode::AlphaBlend:
            // Paint's own alpha is its strength; the surface keeps its alpha.
            strength *= colour.a;
            target.a = c.a;
            break;
        case PaintBlendMode::Replace:
            break;
        case PaintBlendMode::ReplaceCustom: {
            const Bitmap* source = customTexture ? customTexture.get() : reveal;
            if (!source) return current;
            target = glm::vec4(source->At(x, y)) / 255.0f;
            break;
        }
        case PaintBlendMode::Multiply:
            target = c * colour;
            break;
    }
    const glm::vec4 out = glm::mix(c, target, std::clamp(strength, 0.0f, 1.0f));
    // Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 127.5, then 128.
    return glm::u8vec4(glm::clamp(out, 0.0f, 1.0f) * 255.0f + 0.5f);
}

int PaintSphere::Stamp(PaintableSurface& surface, glm::vec3 worldPoint) const {
    const int w = surface.Width();
    if (w <= 0) return 0;
    const float soft = 1.0f - std::clamp(hardness, 0.0f, 1.0f);
    const Bitmap* reveal = surface.revealTexture.get();
    return surface.VisitTexelsNear(worldPoint, WorldRadius(), [&](int index, float d) {
        float strength = opacity;
        // With `hardness` 0.75 the fade covers the outer quarter: at d = 0.875 the strength is
        // half of `opacity`, and at the rim it is 0.
        if (soft > 0.0f && d > 1.0f - soft) strength *= (1.0f - d) / soft;
        const int x = index % w, y = index / w;
        surface.SetTexel(index, Blend(surface.State().At(x, y), x, y, strength, reveal));
    });
}

}  // namespace rs
