#pragma once
// An image shown in part: a fuel gauge, a progress bar, a radial timer.
#include "platform/render/FillMethod.h"
#include "platform/ui/Image.h"

namespace rs {

class FillImage : public Image {
public:
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1
    FillOrigin fillOrigin = FillOrigin::Left;
    bool clockwise = true;

    void Draw(Renderer& r, const Rect& box, float unit, glm::vec4 tint) override;
};

}  // namespace rs
