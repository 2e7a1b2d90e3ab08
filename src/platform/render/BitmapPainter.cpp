/*
 * Paints shapes by measuring, at each pixel centre, the signed distance to an outline and turning
 * it into coverage. The public shape methods each build a distance function and a bounding box and
 * hand both to Shape, which does the clipping, growth, gradient and blending. Since every pixel is
 * blended over what the bitmap already holds, the order of calls decides what ends up on top.
 */
#include "platform/render/BitmapPainter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/common.hpp>

namespace rs {

float BitmapPainter::CircleSdf(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

float BitmapPainter::RoundedRectSdf(glm::vec2 p, glm::vec2 mn, glm::vec2 mx, float radius) {
    glm::vec2 c = (mn + mx) * 0.5f;
    glm::vec2 half = (mx - mn) * 0.5f;
    // Capped at half the shorter side, so an oversized radius gives a pill shape.
    radius = std::min({radius, half.x, half.y});
    glm::vec2 q = glm::abs(p - c) - half + glm::vec2(radius);
    // The first term measures points beyond the inner rectangle, the second points within it. In a
    // 0..1 square with radius 0.2, the point (0.5, 0.1) has q = (-0.3, 0.1) and gives 0.1 + 0 -
    // 0.2 = -0.1.
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float BitmapPainter::PolygonSdf(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Too few points to enclose an area, so every point reads as far outside.
    if (v.size() < 3) return 1e9f;
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i by one and starts at the last point, which closes the outline without repeating a
    // vertex.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        glm::vec2 e = v[j] - v[i];
        glm::vec2 w = p - v[i];
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Each edge crossed by a horizontal line to one side of p flips the sign, so an odd number
        // of crossings means inside, for either winding.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float BitmapPainter::SegmentSdf(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    glm::vec2 pa = p - a, ba = b - a;
    float len2 = glm::dot(ba, ba);
    // A segment of zero length falls back to its start point, which makes it a dot.
    float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h) - halfWidth;
}

void BitmapPainter::Shape(const Sdf& sdf, glm::vec2 bbMin, glm::vec2 bbMax, Paint paint, float grow) {
    const int w = target_.Width(), h = target_.Height();
    if (w <= 0 || h <= 0) return;
    // Distances are scaled to pixels by the shorter side, while positions are scaled by width and
    // height separately; on a bitmap that is not square, shapes stretch with it.
    const float unit = static_cast<float>(std::min(w, h));
    // Two extra pixels keep the soft edge from being cut off at the box.
    const float pad = grow + 2.0f / unit;
    int x0 = std::max(0, static_cast<int>(std::floor((bbMin.x - pad) * w)));
    int y0 = std::max(0, static_cast<int>(std::floor((bbMin.y - pad) * h)));
    int x1 = std::min(w - 1, static_cast<int>(std::ceil((bbMax.x + pad) * w)));
    int y1 = std::min(h - 1, static_cast<int>(std::ceil((bbMax.y + pad) * h)));
    // The gradient spans the grown shape, not the padded pixel range.
    float gy0 = bbMin.y - grow, gy1 = bbMax.y + grow;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            glm::vec2 p{(x + 0.5f) / w, (y + 0.5f) / h};
            float d = (sdf(p) - grow) * unit;
            // A pixel centred on the edge is half covered, and the ramp is one pixel wide. At 64 x
            // 64, a centre 0.005 outside gives d = 0.32 and coverage 0.18.
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover <= 0.0f) continue;
            float t = gy1 > gy0 ? std::clamp((p.y - gy0) / (gy1 - gy0), 0.0f, 1.0f) : 0.0f;
            target_.Blend(x, y, glm::mix(paint.top, paint.bottom, t), cover);
        }
    }
}

void BitmapPainter::Circle(glm::vec2 c, float r, Paint paint, float grow) {
    Shape([=](glm::vec2 p) { return CircleSdf(p, c, r); }, c - glm::vec2(r), c + glm::vec2(r), paint, grow);
}

void BitmapPainter::Ellipse(glm::vec2 c, glm::vec2 radii, Paint paint, float grow) {
    // Scaled-circle distance: exact enough for the soft shapes icons use.
    float k = std::min(radii.x, radii.y);
    Shape([=](glm::vec2 p) { return (glm::length((p - c) / radii) - 1.0f) * k; }, c - radii, c + radii, paint, grow);
}

void BitmapPainter::RoundedRect(glm::vec2 mn, glm::vec2 mx, float radius, Paint paint, float grow) {
    Shape([=](glm::vec2 p) { return RoundedRectSdf(p, mn, mx, radius); }, mn, mx, paint, grow);
}

void BitmapPainter::Polygon(const std::vector<glm::vec2>& points, Paint paint, float grow) {
    if (points.size() < 3) return;
    glm::vec2 mn = points[0], mx = points[0];
    for (glm::vec2 q : points) { mn = glm::min(mn, q); mx = glm::max(mx, q); }
    // Capturing by reference is enough because Shape finishes with the function before it returns.
    Shape([&points](glm::vec2 p) { return PolygonSdf(p, points); }, mn, mx, paint, grow);
}

void BitmapPainter::Line(glm::vec2 a, glm::vec2 b, float width, Paint paint, float grow) {
    float hw = width * 0.5f;
    Shape([=](glm::vec2 p) { return SegmentSdf(p, a, b, hw); }, glm::min(a, b) - hw, glm::max(a, b) + hw, paint, grow);
}

void BitmapPainter::Ring(glm::vec2 c, float r, float width, Paint paint, float grow) {
    float hw = width * 0.5f;
    // Distance from the centre line of the band, so the width is split evenly inside and outside
    // r.
    Shape([=](glm::vec2 p) { return std::abs(glm::length(p - c) - r) - hw; }, c - glm::vec2(r + hw),
          c + glm::vec2(r + hw), paint, grow);
}

void BitmapPainter::Arc(glm::vec2 c, float r, float width, float a0, float a1, Paint paint, float grow) {
    if (a1 < a0) std::swap(a0, a1);
    float hw = width * 0.5f;
    glm::vec2 e0 = c + r * glm::vec2(std::cos(a0), std::sin(a0));
    glm::vec2 e1 = c + r * glm::vec2(std::cos(a1), std::sin(a1));
    const float twoPi = 6.28318530718f;
    // The box is that of the full ring, so a gradient runs over the whole circle's height even for
    // a short arc.
    Shape(
        [=](glm::vec2 p) {
            glm::vec2 d = p - c;
            // atan2 gives -pi to pi, so the angle is moved into the turn starting at a0. For an
            // arc from 3 to 4, -2.5 becomes about 3.78 and counts as inside.
            float a = std::atan2(d.y, d.x);
            while (a < a0) a += twoPi;
            while (a > a0 + twoPi) a -= twoPi;
            if (a <= a1) return std::abs(glm::length(d) - r) - hw;
            // Outside the sweep the nearer end point decides, which forms the round caps.
            return std::min(glm::length(p - e0), glm::length(p - e1)) - hw;
        },
        c - glm::vec2(r + hw), c + glm::vec2(r + hw), paint, grow);
}

}  // namespace rs
