#pragma once
// A sprite or a plain colour panel, optionally with rounded corners.
#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace rs {

class Image : public Graphic {
public:
    std::shared_ptr<Texture> sprite;  // null = plain colour
    float cornerRadius = 0.0f;        // canvas units
    bool preserveAspect = false;      // fit the sprite inside the rectangle

    void Draw(Renderer& r, const Rect& box, float unit, glm::vec4 tint) override;

protected:
    Rect Fitted(const Rect& box) const;
};

}  // namespace rs
