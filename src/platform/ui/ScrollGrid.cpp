/*
 * Lays the active children of the content out in rows of fixed cells and keeps the scroll offset
 * within the height that overflows the viewport. Arrange recomputes that limit, and ScrollTo
 * clamps against the latest one.
 */
#include "platform/ui/ScrollGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace rs {

void ScrollGrid::ScrollTo(float position) {
    if (!std::isfinite(position)) return;
    scroll_ = std::clamp(position, 0.0f, max_);
}

int ScrollGrid::ColumnCount(float width) const {
    if (columns > 0) return columns;
    // N cells have N - 1 gaps, so one spacing is added back: with the default sizes, width 1000
    // gives 976 / 324, so 3 columns.
    float inner = width - padding.x - padding.y + spacing.x;
    return std::max(1, static_cast<int>(std::floor(inner / std::max(1.0f, cellSize.x + spacing.x))));
}

void ScrollGrid::Arrange(glm::vec2 viewport) {
    RectTransform* c = content.get();
    if (!c) return;
    int cols = ColumnCount(viewport.x);
    int index = 0;
    for (const auto& child : c->gameObject().children()) {
        if (!child->activeSelf()) continue;
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        int row = index / cols, col = index % cols;
        rt->SetAnchor({0.0f, 1.0f});
        rt->pivot = {0.0f, 1.0f};
        rt->sizeDelta = cellSize;
        rt->anchoredPosition = {padding.x + col * (cellSize.x + spacing.x), -(padding.z + row * (cellSize.y + spacing.y))};
        ++index;
    }
    // Rounds up: 7 cells in 3 columns take 3 rows.
    int rows = (index + cols - 1) / cols;
    float height = padding.z + padding.w + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    max_ = std::max(0.0f, height - viewport.y);
    scroll_ = std::clamp(scroll_, 0.0f, max_);
    c->anchorMin = {0.0f, 1.0f};
    c->anchorMax = {1.0f, 1.0f};
    c->pivot = {0.5f, 1.0f};
    c->sizeDelta = {0.0f, height};
    // Positive y lifts the top-anchored content, bringing lower rows into view.
    c->anchoredPosition = {0.0f, scroll_};
}

}  // namespace rs
