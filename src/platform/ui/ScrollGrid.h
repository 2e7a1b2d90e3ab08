#pragma once
// A long menu: the children of `content` are arranged in a grid of fixed cells, top to bottom,
// and the content scrolls inside this element (which clips it) by drag or mouse wheel.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

namespace rs {

class ScrollGrid : public Component {
public:
    Ref<RectTransform> content;
    int columns = 0;  // 0 = as many as fit the width
    glm::vec2 cellSize{300.0f, 300.0f};
    glm::vec2 spacing{24.0f, 24.0f};
    glm::vec4 padding{24.0f, 24.0f, 24.0f, 24.0f};  // left, right, top, bottom
    float wheelSpeed = 120.0f;  // canvas units per wheel notch

    // 0 shows the top row; maxScroll() the bottom.
    float scrollPosition() const { return scroll_; }
    float maxScroll() const { return max_; }
    void ScrollTo(float position);
    void ScrollBy(float delta) { ScrollTo(scroll_ + delta); }
    int ColumnCount(float width) const;

    // Places the cells for a viewport of `viewport` canvas units (the UI system, each layout).
    void Arrange(glm::vec2 viewport);

private:
    float scroll_ = 0.0f;
    float max_ = 0.0f;
};

}  // namespace rs
