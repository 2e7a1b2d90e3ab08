/*
 * Paints the ad screen's pictures into new square bitmaps, back to front, so the order of the
 * calls decides what covers what. Shapes are given in fractions of the side, and only the row
 * bands and the pasted product pictures work in pixels, so the same code serves different sizes.
 * Sizes below 16 are raised to 16, and the result can then be larger than asked.
 */
#include "platform/ads/ui/AdArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/common.hpp>

#include "platform/render/BitmapPainter.h"

namespace rs {
namespace {

using glm::vec2;
using glm::vec4;

constexpr float kPi = 3.14159265359f;

vec4 Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// Source-over of a straight-alpha picture onto the canvas with its top-left at (x, y).
void Composite(Bitmap& dst, const Bitmap& src, int x, int y) {
    for (int sy = 0; sy < src.Height(); ++sy)
        for (int sx = 0; sx < src.Width(); ++sx) {
            const glm::u8vec4 p = src.At(sx, sy);
            if (p.a == 0) continue;
            // The pixel's alpha goes in once, as the blend amount; the colour itself is passed as
            // opaque.
            dst.Blend(x + sx, y + sy, vec4(p.r, p.g, p.b, 255) / 255.0f, p.a / 255.0f);
        }
}

// Eight corners 45 degrees apart, starting at -90, alternate between the full radius and 0.28 of
// it, which gives a four-pointed star. With r = 0.045 the inner corners lie 0.0126 from the
// centre.
std::vector<vec2> Sparkle(vec2 c, float r) {
    std::vector<vec2> v;
    for (int i = 0; i < 8; ++i) {
        const float rr = i % 2 == 0 ? r : r * 0.28f;
        const float a = -kPi / 2 + i * kPi / 4;
        v.push_back(c + rr * vec2(std::cos(a), std::sin(a)));
    }
    return v;
}

}  // namespace

Bitmap AdArt::Illustration(const AdCreative& creative, int size) {
    size = std::max(size, 16);
    Bitmap b(size, size, {0, 0, 0, 0});
    BitmapPainter p(b);
    // The sky and the foreground go in by rows: shapes this large are slow as distance fields.
    auto band = [&](float from, float to, vec4 top, vec4 bottom) {
        // Edges are cut to whole rows: at size 512 the band from 0.74 to 1.0 covers rows 378 to
        // 511. The half added below samples the gradient at the middle of each row.
        const int y0 = static_cast<int>(from * size), y1 = static_cast<int>(to * size);
        for (int y = y0; y < y1; ++y) {
            const vec4 c = glm::mix(top, bottom, (y - y0 + 0.5f) / std::max(1, y1 - y0));
            const glm::u8vec4 px(glm::clamp(c * 255.0f + 0.5f, 0.0f, 255.0f));
            for (int x = 0; x < size; ++x) b.Set(x, y, px);
        }
    };
    band(0.0f, 1.0f, creative.skyTop, creative.skyBottom);

    // Sun with a soft halo, low over the hills.
    p.Circle({0.76f, 0.30f}, 0.20f, Hex(0xFFF3B8, 0.25f));
    p.Circle({0.76f, 0.30f}, 0.13f, Paint(Hex(0xFFF3B8), Hex(0xFFD560)));

    // Rolling hills, the far ones paler.
    p.Ellipse({0.18f, 0.78f}, {0.55f, 0.22f}, Hex(0x8FD18A));
    p.Ellipse({0.88f, 0.80f}, {0.50f, 0.24f}, Hex(0x7CC27A));
    // Bands set pixels instead of blending, so this one must follow the hills whose lower parts it
    // replaces, and come before the road.
    band(0.74f, 1.0f, Hex(0x6DB86B), Hex(0x4E9A4F));

    // The road runs from the viewer to the horizon, with its centre dashes.
    p.Polygon({{0.40f, 0.70f}, {0.60f, 0.70f}, {1.00f, 1.00f}, {0.00f, 1.00f}}, Paint(Hex(0x5A6270), Hex(0x3E4450)));
    // Four dashes that widen towards the viewer: the first spans 0.72 to 0.755 with a half-width
    // of 0.0046 at its top, and the last ends at 0.98 with 0.0124.
    for (int i = 0; i < 4; ++i) {
        const float t0 = 0.72f + i * 0.075f, t1 = t0 + 0.035f;
        const float w0 = 0.004f + (t0 - 0.70f) * 0.03f, w1 = 0.004f + (t1 - 0.70f) * 0.03f;
        p.Polygon({{0.5f - w0, t0}, {0.5f + w0, t0}, {0.5f + w1, t1}, {0.5f - w1, t1}}, Hex(0xFFEB04));
    }

    // The products, each with a soft shadow under it.
    const int hero = static_cast<int>(size * 0.58f);
    const int side = static_cast<int>(size * 0.30f);
    p.Ellipse({0.42f, 0.86f}, {0.24f, 0.045f}, Hex(0x000000, 0.22f));
    p.Ellipse({0.80f, 0.90f}, {0.12f, 0.03f}, Hex(0x000000, 0.22f));
    // Either product may be absent, and its shadow is painted all the same. At size 512 the hero
    // is asked for at 296 pixels and placed at (66, 153).
    if (creative.hero) Composite(b, creative.hero(hero), static_cast<int>(size * 0.13f), static_cast<int>(size * 0.30f));
    if (creative.sidekick) Composite(b, creative.sidekick(side), static_cast<int>(size * 0.65f), static_cast<int>(size * 0.60f));

    for (vec2 c : {vec2{0.16f, 0.22f}, vec2{0.58f, 0.16f}, vec2{0.90f, 0.58f}})
        p.Polygon(Sparkle(c, 0.045f), Hex(0xFFFFFF, 0.9f));
    return b;
}

Bitmap AdArt::CloseCross(int size) {
    size = std::max(size, 16);
    Bitmap b(size, size);
    BitmapPainter p(b);
    p.Line({0.28f, 0.28f}, {0.72f, 0.72f}, 0.11f, Hex(0xFFFFFF));
    p.Line({0.72f, 0.28f}, {0.28f, 0.72f}, 0.11f, Hex(0xFFFFFF));
    return b;
}

Bitmap AdArt::Shield(int size) {
    size = std::max(size, 16);
    Bitmap b(size, size);
    BitmapPainter p(b);
    const std::vector<vec2> shield{{0.50f, 0.06f}, {0.86f, 0.20f}, {0.82f, 0.58f}, {0.50f, 0.94f}, {0.18f, 0.58f}, {0.14f, 0.20f}};
    // The dark pass goes first so that the gradient pass lands on top of it.
    p.Polygon(shield, Hex(0x1D3F8F), 0.035f);
    p.Polygon(shield, Paint(Hex(0x8FE3FF), Hex(0x3D7BFF)));
    // The two strokes share the point (0.46, 0.62) and so join into a tick.
    p.Line({0.34f, 0.50f}, {0.46f, 0.62f}, 0.07f, Hex(0xFFFFFF));
    p.Line({0.46f, 0.62f}, {0.68f, 0.36f}, 0.07f, Hex(0xFFFFFF));
    return b;
}

}  // namespace rs
