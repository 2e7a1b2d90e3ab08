/*
 * A small value type for rectangle tests and arithmetic, stored as corner and size.
 */
#pragma once
// An axis-aligned rectangle in 2D drawing space: x right, y down, (x, y) the top-left corner.
#include <algorithm>

#include <glm/vec2.hpp>

namespace rs {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + w, y + h}; }
    glm::vec2 Size() const { return {w, h}; }
    glm::vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // The right and bottom edges are outside, so rectangles that share an edge never both contain
    // a point.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    bool Empty() const { return w <= 0 || h <= 0; }

    static Rect FromMinMax(glm::vec2 mn, glm::vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
    Rect Intersect(const Rect& o) const {
        glm::vec2 mn{std::max(x, o.x), std::max(y, o.y)};
        glm::vec2 mx{std::min(x + w, o.x + o.w), std::min(y + h, o.y + o.h)};
        // Disjoint inputs give a zero size, not a negative one: spans 0..2 and 5..7 yield x = 5, w
        // = 0.
        return FromMinMax(mn, {std::max(mn.x, mx.x), std::max(mn.y, mx.y)});
    }
    Rect Scaled(float s) const { return {x * s, y * s, w * s, h * s}; }
    bool operator==(const Rect&) const = default;
};

}  // namespace rs
