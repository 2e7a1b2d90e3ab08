#pragma once
// Placement of a UI element inside its parent's rectangle, in canvas units with y up (0 at the
// bottom). Anchors are fractions of the parent; the element's size is the anchors' span plus
// sizeDelta; its pivot sits at the anchors' pivot point plus anchoredPosition. The object's
// Transform adds on top: localPosition moves (x, y) and localScale scales about the pivot, so
// the move and scale tweens work on UI too.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/render/Rect.h"

namespace rs {

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 anchoredPosition{0.0f};

    // Edges as distances from the anchors: offsetMin bottom-left, offsetMax top-right.
    void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    // Anchors 0..1 and no offsets: fills the parent.
    void Stretch();
    void SetAnchor(glm::vec2 anchor);

    // From the last layout: the rectangle in screen pixels (y up, origin bottom-left), after
    // the Transform's scale; for world canvases, in canvas units of that canvas.
    const Rect& screenRect() const { return screenRect_; }
    bool laidOut() const { return laidOut_; }

private:
    friend class UiSystem;
    Rect screenRect_;
    bool laidOut_ = false;
};

}  // namespace rs
