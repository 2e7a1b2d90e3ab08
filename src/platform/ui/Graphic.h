#pragma once
// Something a canvas draws in its element's rectangle. Raycast targets catch pointers (and
// block what lies beneath them).
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/render/Rect.h"

namespace rs {

class Renderer;

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // `box` is in the renderer's 2D space (y down); `unit` is pixels per canvas unit; `tint`
    // multiplies the colour (a dimmed or pressed button).
    virtual void Draw(Renderer& r, const Rect& box, float unit, glm::vec4 tint) = 0;
};

}  // namespace rs
