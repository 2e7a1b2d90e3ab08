#pragma once
// Anti-aliased vector shapes painted into a Bitmap, for the procedural sprites. Coordinates are
// in unit space: (0, 0) the top-left corner, (1, 1) the bottom-right, so one recipe serves every
// icon size. Each shape takes a `grow` distance, which draws the same shape fattened: paint a dark
// grown copy first for an outline.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Bitmap.h"

namespace rs {

// A solid colour, or a vertical gradient over the shape's bounding box.
struct Paint {
    glm::vec4 top{1.0f};
    glm::vec4 bottom{1.0f};
    Paint(glm::vec4 c) : top(c), bottom(c) {}
    Paint(glm::vec4 a, glm::vec4 b) : top(a), bottom(b) {}
};

class BitmapPainter {
public:
    using Sdf = std::function<float(glm::vec2)>;

    explicit BitmapPainter(Bitmap& target) : target_(target) {}

    void Circle(glm::vec2 c, float r, Paint paint, float grow = 0);
    void Ellipse(glm::vec2 c, glm::vec2 radii, Paint paint, float grow = 0);
    void RoundedRect(glm::vec2 mn, glm::vec2 mx, float radius, Paint paint, float grow = 0);
    void Polygon(const std::vector<glm::vec2>& points, Paint paint, float grow = 0);
    void Line(glm::vec2 a, glm::vec2 b, float width, Paint paint, float grow = 0);
    void Ring(glm::vec2 c, float r, float width, Paint paint, float grow = 0);
    // Arc of a ring with round caps; angles in radians, 0 along +x, growing clockwise on screen.
    void Arc(glm::vec2 c, float r, float width, float a0, float a1, Paint paint, float grow = 0);
    // Any signed distance (unit space, negative inside) limited to a bounding box.
    void Shape(const Sdf& sdf, glm::vec2 bbMin, glm::vec2 bbMax, Paint paint, float grow = 0);

    static float CircleSdf(glm::vec2 p, glm::vec2 c, float r);
    static float RoundedRectSdf(glm::vec2 p, glm::vec2 mn, glm::vec2 mx, float radius);
    static float PolygonSdf(glm::vec2 p, const std::vector<glm::vec2>& pts);
    static float SegmentSdf(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth);

private:
    Bitmap& target_;
};

}  // namespace rs
