/*
 * Draws a sprite in its box, optionally keeping the sprite's proportions.
 */
#include "platform/ui/Image.h"

#include "platform/render/Renderer.h"

namespace rs {

Rect Image::Fitted(const Rect& box) const {
    if (!preserveAspect || !sprite || sprite->Height() <= 0 || box.h <= 0) return box;
    float aspect = static_cast<float>(sprite->Width()) / sprite->Height();
    float w = box.w, h = box.h;
    // The box's spare axis shrinks: a square sprite in a 200 x 100 box becomes 100 x 100, centred
    // with 50 free on either side.
    if (w / h > aspect) w = h * aspect;
    else h = w / aspect;
    return {box.x + (box.w - w) * 0.5f, box.y + (box.h - h) * 0.5f, w, h};
}

void Image::Draw(Renderer& r, const Rect& box, float unit, glm::vec4 tint) {
    r.DrawImage(Fitted(box), sprite, color * tint, cornerRadius * unit);
}

}  // namespace rs
