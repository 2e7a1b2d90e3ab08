/*
 * Works out how many screen pixels one canvas unit covers.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace rs {

float Canvas::ScaleFactor(glm::vec2 screen) const {
    if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
    screen = glm::max(screen, glm::vec2(1.0f));
    if (fitWholeReference) return std::min(screen.x / ref.x, screen.y / ref.y);
    // NaN would pass through clamp, so a non-finite value falls back to matching height.
    float m = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 1.0f, 0.0f, 1.0f);
    float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
    // For twice the reference width at equal height, 0 gives 2, 1 gives 1 and 0.5 gives about
    // 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

}  // namespace rs
