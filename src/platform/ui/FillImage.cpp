/*
 * Draws the image's fitted rectangle partly filled, with the corner radius converted from canvas
 * units to pixels.
 */
#include "platform/ui/FillImage.h"

#include "platform/render/Renderer.h"

namespace rs {

void FillImage::Draw(Renderer& r, const Rect& box, float unit, glm::vec4 tint) {
    r.DrawFillImage(Fitted(box), sprite, color * tint, fillMethod, fillAmount, fillOrigin, clockwise, cornerRadius * unit);
}

}  // namespace rs
