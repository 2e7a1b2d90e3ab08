/*
 * Paints each icon from simple shapes in unit coordinates, with 0 to 1 across the picture and y
 * growing downwards, so one drawing serves every pixel size. Make creates the bitmap, puts a
 * painter on it and hands that to the one function for the icon. Later shapes cover earlier ones,
 * which is why a picture lays down its dark outline first, then the coloured fill, then details
 * and shine. The name table at the end follows the order of the Icon enum, and both lookups depend
 * on that.
 */
#include "scenes/IconGenerator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "core/Game.h"
#include "platform/render/BitmapPainter.h"

namespace {

using glm::vec2;
using glm::vec4;

constexpr float kPi = 3.14159265359f;

// Splits 0xRRGGBB into channels from 0 to 1: 0x3A2A1A gives 58, 42 and 26, so about 0.23, 0.16 and
// 0.10. Bits above the lowest 24 are masked off, so alpha has to come through the second argument.
vec4 Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

const vec4 kOutline = Hex(0x3A2A1A);
// Partly transparent, so it tints the fill below it and has to be drawn after that fill.
const vec4 kShine = Hex(0xFFFFFF, 0.55f);

// Returns outer and inner corners in turn, starting with an outer one at the top, since -90
// degrees points up when y grows downwards. Five points give ten corners, 36 degrees apart.
std::vector<vec2> Star(vec2 c, float outer, float inner, int points) {
    std::vector<vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        float a = -kPi / 2 + i * kPi / points;
        v.push_back(c + r * vec2(std::cos(a), std::sin(a)));
    }
    return v;
}

void Coin(BitmapPainter& p) {
    vec2 c{0.5f, 0.5f};
    // The rim is the same circle widened by 0.03 in a dark colour; the next circle covers all but
    // its edge. The other icons make their outlines this way too.
    p.Circle(c, 0.44f, Hex(0x9A5B0C), 0.03f);
    p.Circle(c, 0.44f, Paint(Hex(0xF7C948), Hex(0xE09A1A)));
    p.Circle(c, 0.34f, Paint(Hex(0xFFE27A), Hex(0xF3B531)));
    p.Ring(c, 0.34f, 0.035f, Hex(0xC98512));
    // An embossed star reads as "money" at any size without a currency sign.
    p.Polygon(Star(c, 0.20f, 0.09f, 5), Hex(0xC98512), 0.01f);
    p.Polygon(Star(c, 0.20f, 0.09f, 5), Paint(Hex(0xFFF3B8), Hex(0xFFD560)));
    // From 189 to 261 degrees, which is the upper left when y grows downwards. Radius 0.39 runs
    // midway between the inner disc at 0.34 and the coin's edge at 0.44.
    p.Arc(c, 0.39f, 0.035f, kPi * 1.05f, kPi * 1.45f, kShine);
}

void XpStar(BitmapPainter& p) {
    // Slightly below the middle because a five-pointed star reaches further up than down: 0.46
    // above its centre but only about 0.37 below, so it spans roughly 0.07 to 0.90.
    vec2 c{0.5f, 0.53f};
    auto star = Star(c, 0.46f, 0.22f, 5);
    p.Polygon(star, Hex(0x1D3F8F), 0.035f);
    p.Polygon(star, Paint(Hex(0x8FE3FF), Hex(0x3D7BFF)));
    p.Polygon(Star(c, 0.28f, 0.13f, 5), Hex(0xFFFFFF, 0.35f));
    p.Circle({0.40f, 0.40f}, 0.05f, kShine);
}

void FuelDrop(BitmapPainter& p) {
    vec2 c{0.5f, 0.62f};
    float r = 0.30f;
    vec2 tip{0.5f, 0.06f};
    // Tangent points of the tip on the circle make the drop's sides straight and smooth.
    float dist = glm::length(c - tip);
    // The circle's radius must stay below the distance to the tip, or the arcsine and the root
    // below have no real result. Here 0.30 over 0.56 gives about 32 degrees and sides about 0.47
    // long.
    float ang = std::asin(r / dist);
    float side = std::sqrt(dist * dist - r * r);
    vec2 dir = glm::normalize(c - tip);
    auto rot = [](vec2 v, float a) { return vec2(v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)); };
    std::vector<vec2> tri{tip, tip + rot(dir, ang) * side, tip + rot(dir, -ang) * side};
    // The smaller of two signed distances is the union of the shapes. Painting circle and triangle
    // as one shape keeps the outline from running across the drop where they meet.
    auto sdf = [=](vec2 q) { return std::min(BitmapPainter::CircleSdf(q, c, r), BitmapPainter::PolygonSdf(q, tri)); };
    vec2 mn{c.x - r, tip.y}, mx{c.x + r, c.y + r};
    p.Shape(sdf, mn, mx, Hex(0x8A3A00), 0.03f);
    p.Shape(sdf, mn, mx, Paint(Hex(0xFFC44D), Hex(0xFF6A00)));
    p.Ellipse({0.40f, 0.60f}, {0.06f, 0.12f}, kShine);
}

// Sizes grow with scale from the head's centre, except the outline width, which stays the same for
// every figure. At scale 1 with the head at y 0.36, the head's radius is 0.12 and the body runs
// from 0.51 to 0.87.
void Person(BitmapPainter& p, vec2 head, float scale, vec4 body) {
    float hr = 0.12f * scale;
    vec2 mn{head.x - 0.2f * scale, head.y + hr + 0.03f * scale};
    vec2 mx{head.x + 0.2f * scale, mn.y + 0.36f * scale};
    // Both outlines go down before either fill, so the head's outline cannot darken the finished
    // body.
    p.RoundedRect(mn, mx, 0.16f * scale, kOutline, 0.025f);
    p.Circle(head, hr, kOutline, 0.025f);
    // The lower gradient colour is the body colour at 80 percent brightness; the last factor of 1
    // leaves alpha alone.
    p.RoundedRect(mn, mx, 0.16f * scale, Paint(body, body * vec4(0.8f, 0.8f, 0.8f, 1.0f)));
    p.Circle(head, hr, Paint(Hex(0xFFD9B3), Hex(0xF2B98A)));
}

void People(BitmapPainter& p) {
    // The smaller, higher figure is painted first so that the front one overlaps it.
    Person(p, {0.66f, 0.30f}, 0.85f, Hex(0x5FB85A));
    Person(p, {0.38f, 0.36f}, 1.0f, Hex(0x3F8CFF));
}

void Car(BitmapPainter& p) {
    std::vector<vec2> cabin{{0.28f, 0.48f}, {0.36f, 0.28f}, {0.66f, 0.28f}, {0.78f, 0.48f}};
    // Cabin and body overlap between y 0.46 and 0.48. With both outlines painted before both
    // fills, no dark line is left across the join.
    p.Polygon(cabin, kOutline, 0.03f);
    p.RoundedRect({0.06f, 0.46f}, {0.94f, 0.72f}, 0.08f, kOutline, 0.03f);
    p.Polygon(cabin, Paint(Hex(0xFF6B5B), Hex(0xE0402E)));
    p.RoundedRect({0.06f, 0.46f}, {0.94f, 0.72f}, 0.08f, Paint(Hex(0xFF6B5B), Hex(0xD23A2A)));
    p.Polygon({{0.33f, 0.47f}, {0.39f, 0.32f}, {0.50f, 0.32f}, {0.50f, 0.47f}}, Paint(Hex(0xDFF4FF), Hex(0x9FD3F5)));
    p.Polygon({{0.54f, 0.47f}, {0.54f, 0.32f}, {0.64f, 0.32f}, {0.72f, 0.47f}}, Paint(Hex(0xDFF4FF), Hex(0x9FD3F5)));
    p.RoundedRect({0.86f, 0.52f}, {0.93f, 0.58f}, 0.02f, Hex(0xFFF2A8));
    // Wheels come last and are centred on the body's lower edge at 0.72, so they cover it and hang
    // 0.12 below.
    for (float x : {0.28f, 0.72f}) {
        p.Circle({x, 0.72f}, 0.12f, kOutline, 0.02f);
        p.Circle({x, 0.72f}, 0.12f, Hex(0x33333A));
        p.Circle({x, 0.72f}, 0.055f, Hex(0xC9CED6));
    }
}

enum class Mood { Neutral, Angry, Happy, Excited };

// The moods share the disc, rim and shine; anger alone changes the skin colours, and the switch
// adds the features.
void Face(BitmapPainter& p, Mood mood) {
    vec2 c{0.5f, 0.5f};
    vec4 top = mood == Mood::Angry ? Hex(0xFF9A6B) : Hex(0xFFE066);
    vec4 bottom = mood == Mood::Angry ? Hex(0xF0523A) : Hex(0xF6B42C);
    p.Circle(c, 0.44f, Hex(0x7A4A10), 0.03f);
    p.Circle(c, 0.44f, Paint(top, bottom));
    p.Arc(c, 0.37f, 0.04f, kPi * 1.1f, kPi * 1.4f, kShine);
    const vec4 ink = Hex(0x4A2C0E);
    switch (mood) {
        case Mood::Neutral:
            p.Ellipse({0.36f, 0.42f}, {0.045f, 0.065f}, ink);
            p.Ellipse({0.64f, 0.42f}, {0.045f, 0.065f}, ink);
            p.Line({0.34f, 0.67f}, {0.66f, 0.67f}, 0.055f, ink);
            break;
        case Mood::Angry:
            // The brows drop from 0.30 at the outer ends to 0.38 near the nose, which makes the
            // frown.
            p.Line({0.26f, 0.30f}, {0.44f, 0.38f}, 0.055f, ink);
            p.Line({0.74f, 0.30f}, {0.56f, 0.38f}, 0.055f, ink);
            p.Ellipse({0.37f, 0.46f}, {0.045f, 0.055f}, ink);
            p.Ellipse({0.63f, 0.46f}, {0.045f, 0.055f}, ink);
            // The circle's centre lies below the mouth and only its top section is drawn, from 225
            // to 315 degrees, so the corners turn down. The happy mouth uses the lower section of
            // its circle instead.
            p.Arc({0.5f, 0.86f}, 0.20f, 0.055f, kPi * 1.25f, kPi * 1.75f, ink);
            break;
        case Mood::Happy:
            p.Ellipse({0.36f, 0.40f}, {0.045f, 0.065f}, ink);
            p.Ellipse({0.64f, 0.40f}, {0.045f, 0.065f}, ink);
            p.Arc({0.5f, 0.48f}, 0.23f, 0.06f, kPi * 0.15f, kPi * 0.85f, ink);
            p.Ellipse({0.24f, 0.58f}, {0.065f, 0.04f}, Hex(0xFF8A7A, 0.45f));
            p.Ellipse({0.76f, 0.58f}, {0.065f, 0.04f}, Hex(0xFF8A7A, 0.45f));
            break;
        case Mood::Excited: {
            p.Arc({0.36f, 0.42f}, 0.07f, 0.05f, kPi * 1.0f, kPi * 2.0f, ink);
            p.Arc({0.64f, 0.42f}, 0.07f, 0.05f, kPi * 1.0f, kPi * 2.0f, ink);
            // Open laughing mouth: lower half-disc with a tongue.
            auto mouth = [](vec2 q) {
                // The larger of two signed distances keeps only what lies in both shapes. At (0.5,
                // 0.60) they are -0.18 and -0.04, so the point is inside; at (0.5, 0.50) the
                // second is +0.06, so it is outside.
                float d = BitmapPainter::CircleSdf(q, {0.5f, 0.56f}, 0.22f);
                return std::max(d, 0.56f - q.y);
            };
            p.Shape(mouth, {0.28f, 0.56f}, {0.72f, 0.78f}, Hex(0x6B1F12));
            // Intersecting with the mouth clips the tongue, whose circle reaches down to 0.91, at
            // the mouth's lower edge of 0.78.
            p.Shape([&](vec2 q) { return std::max(mouth(q), BitmapPainter::CircleSdf(q, {0.5f, 0.80f}, 0.11f)); },
                    {0.39f, 0.66f}, {0.61f, 0.78f}, Hex(0xFF6F7D));
            p.Ellipse({0.24f, 0.58f}, {0.07f, 0.045f}, Hex(0xFF7A7A, 0.5f));
            p.Ellipse({0.76f, 0.58f}, {0.07f, 0.045f}, Hex(0xFF7A7A, 0.5f));
            break;
        }
    }
}

void Soda(BitmapPainter& p) {
    p.RoundedRect({0.28f, 0.14f}, {0.72f, 0.88f}, 0.08f, kOutline, 0.03f);
    p.RoundedRect({0.28f, 0.14f}, {0.72f, 0.88f}, 0.08f, Paint(Hex(0xFF5A5A), Hex(0xC62828)));
    // The metal ends cover the can's top and bottom edges, so they follow the body.
    p.RoundedRect({0.30f, 0.12f}, {0.70f, 0.22f}, 0.05f, Paint(Hex(0xE8ECF0), Hex(0xAAB2BC)));
    p.RoundedRect({0.30f, 0.80f}, {0.70f, 0.90f}, 0.05f, Paint(Hex(0xE8ECF0), Hex(0xAAB2BC)));
    p.Line({0.32f, 0.56f}, {0.68f, 0.46f}, 0.07f, Hex(0xFFFFFF));
    p.RoundedRect({0.34f, 0.26f}, {0.40f, 0.76f}, 0.03f, kShine);
}

void Water(BitmapPainter& p) {
    std::vector<vec2> body{{0.34f, 0.30f}, {0.42f, 0.20f}, {0.58f, 0.20f}, {0.66f, 0.30f}, {0.66f, 0.90f}, {0.34f, 0.90f}};
    p.Polygon(body, kOutline, 0.03f);
    p.Polygon(body, Paint(Hex(0xBFE9FF), Hex(0x5BB8F0)));
    // The cap's outline is painted after the bottle's fill, which leaves a dark line between cap
    // and neck.
    p.RoundedRect({0.42f, 0.08f}, {0.58f, 0.20f}, 0.03f, kOutline, 0.03f);
    p.RoundedRect({0.42f, 0.08f}, {0.58f, 0.20f}, 0.03f, Hex(0x2F6FD6));
    p.RoundedRect({0.34f, 0.48f}, {0.66f, 0.66f}, 0.0f, Hex(0x2F8FE0));
    p.RoundedRect({0.38f, 0.32f}, {0.43f, 0.84f}, 0.02f, kShine);
}

void Chips(BitmapPainter& p) {
    std::vector<vec2> bag{{0.22f, 0.16f}, {0.78f, 0.16f}, {0.72f, 0.50f}, {0.80f, 0.86f}, {0.20f, 0.86f}, {0.28f, 0.50f}};
    p.Polygon(bag, kOutline, 0.03f);
    p.Polygon(bag, Paint(Hex(0xFFD84D), Hex(0xF29F05)));
    // Seven slanted marks, starting at 0.24 and then every 0.08 up to 0.72. The last ends at 0.76,
    // inside the bag's right corner at 0.78.
    for (float x = 0.24f; x < 0.78f; x += 0.08f) p.Line({x, 0.17f}, {x + 0.04f, 0.22f}, 0.025f, Hex(0xC77A00));
    p.Ellipse({0.5f, 0.55f}, {0.15f, 0.12f}, Hex(0xB86B00), 0.015f);
    p.Ellipse({0.5f, 0.55f}, {0.15f, 0.12f}, Paint(Hex(0xFFF1B0), Hex(0xF5C242)));
}

void Candy(BitmapPainter& p) {
    std::vector<vec2> lw{{0.06f, 0.36f}, {0.22f, 0.44f}, {0.22f, 0.56f}, {0.06f, 0.64f}};
    std::vector<vec2> rw{{0.94f, 0.36f}, {0.78f, 0.44f}, {0.78f, 0.56f}, {0.94f, 0.64f}};
    // The twisted ends mirror each other about x 0.5 and are painted before the bar, which then
    // covers their inner edges.
    for (auto* w : {&lw, &rw}) {
        p.Polygon(*w, kOutline, 0.025f);
        p.Polygon(*w, Paint(Hex(0xC9A2FF), Hex(0x8E5BE0)));
    }
    p.RoundedRect({0.20f, 0.34f}, {0.80f, 0.66f}, 0.05f, kOutline, 0.03f);
    p.RoundedRect({0.20f, 0.34f}, {0.80f, 0.66f}, 0.05f, Paint(Hex(0x9B6BFF), Hex(0x6A3FD0)));
    p.RoundedRect({0.34f, 0.34f}, {0.66f, 0.66f}, 0.0f, Paint(Hex(0x8A5533), Hex(0x5E3520)));
    p.RoundedRect({0.24f, 0.38f}, {0.76f, 0.42f}, 0.02f, kShine);
}

void Jerrycan(BitmapPainter& p) {
    std::vector<vec2> body{{0.20f, 0.30f}, {0.34f, 0.16f}, {0.80f, 0.16f}, {0.80f, 0.90f}, {0.20f, 0.90f}};
    p.Polygon(body, kOutline, 0.03f);
    p.Polygon(body, Paint(Hex(0xFF5A4A), Hex(0xC62B1E)));
    p.RoundedRect({0.48f, 0.08f}, {0.78f, 0.30f}, 0.06f, kOutline, 0.025f);
    p.RoundedRect({0.48f, 0.08f}, {0.78f, 0.30f}, 0.06f, Hex(0xD8382A));
    // The dark inner rectangle makes the red one around it look like a handle with an opening.
    p.RoundedRect({0.54f, 0.14f}, {0.72f, 0.24f}, 0.04f, Hex(0x6B1A12));
    p.RoundedRect({0.14f, 0.18f}, {0.28f, 0.30f}, 0.03f, Hex(0xF2C230));
    p.Line({0.30f, 0.42f}, {0.70f, 0.80f}, 0.05f, Hex(0xA82418));
    p.Line({0.70f, 0.42f}, {0.30f, 0.80f}, 0.05f, Hex(0xA82418));
}

void Sponge(BitmapPainter& p) {
    p.RoundedRect({0.14f, 0.28f}, {0.86f, 0.74f}, 0.10f, kOutline, 0.03f);
    p.RoundedRect({0.14f, 0.28f}, {0.86f, 0.74f}, 0.10f, Paint(Hex(0xFFF176), Hex(0xF5C518)));
    // Repeats the sponge's upper edge and width, so the scouring layer lines up with the body it
    // covers.
    p.RoundedRect({0.14f, 0.28f}, {0.86f, 0.40f}, 0.08f, Hex(0x43A047));
    for (vec2 h : {vec2{0.30f, 0.52f}, vec2{0.48f, 0.62f}, vec2{0.66f, 0.52f}, vec2{0.76f, 0.64f}, vec2{0.24f, 0.66f}})
        p.Circle(h, 0.035f, Hex(0xD9A400));
}

// Must stay in the enum's order, because Name indexes it by value and FromName turns the index
// back into an icon. A missing name still compiles and leaves an empty entry at the end.
constexpr std::string_view kNames[IconGenerator::kIconCount] = {
    "Coin", "XpStar", "FuelDrop", "People", "Car", "MoodNeutral", "MoodAngry", "MoodHappy",
    "MoodExcited", "ItemSoda", "ItemWater", "ItemChips", "ItemCandy", "ItemJerrycan", "ItemSponge",
};

}  // namespace

Bitmap IconGenerator::Make(Icon icon, int size) {
    size = std::max(size, 8);
    Bitmap b(size, size);
    // The painter draws into this bitmap, so the bitmap has to outlive it.
    BitmapPainter p(b);
    // There is no default case: a value outside the enum gets the bitmap back with nothing painted
    // on it.
    switch (icon) {
        case Icon::Coin: Coin(p); break;
        case Icon::XpStar: XpStar(p); break;
        case Icon::FuelDrop: FuelDrop(p); break;
        case Icon::People: People(p); break;
        case Icon::Car: Car(p); break;
        case Icon::MoodNeutral: Face(p, Mood::Neutral); break;
        case Icon::MoodAngry: Face(p, Mood::Angry); break;
        case Icon::MoodHappy: Face(p, Mood::Happy); break;
        case Icon::MoodExcited: Face(p, Mood::Excited); break;
        case Icon::ItemSoda: Soda(p); break;
        case Icon::ItemWater: Water(p); break;
        case Icon::ItemChips: Chips(p); break;
        case Icon::ItemCandy: Candy(p); break;
        case Icon::ItemJerrycan: Jerrycan(p); break;
        case Icon::ItemSponge: Sponge(p); break;
    }
    return b;
}

std::string_view IconGenerator::Name(Icon icon) {
    int i = static_cast<int>(icon);
    // The range check covers integers cast to Icon: 15 is one past the last entry and gives
    // "Unknown". That word is not in the table, so FromName does not turn it back into an icon.
    return (i >= 0 && i < kIconCount) ? kNames[i] : std::string_view("Unknown");
}

std::optional<Icon> IconGenerator::FromName(std::string_view name) {
    for (int i = 0; i < kIconCount; ++i)
        if (kNames[i] == name) return static_cast<Icon>(i);
    return std::nullopt;
}

