/*
 * Records 2D drawing as a list of commands, then replays the list into triangles and batches. The
 * Add calls drop what cannot show and stamp each command with the transform and world section in
 * force, so later state changes don't affect it. Build walks the commands in order, keeps a stack
 * of clip regions and starts a new batch only when texture, space, clip or shape differs from the
 * last one, which preserves the painting order. Batches hold plain texture pointers; for images
 * the recorded commands own the texture, so batches must be used before Clear.
 */
#include "platform/render/UiBatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/TextLayout.h"

namespace rs {
namespace {

constexpr float kPi = 3.14159265359f;
// Rounded panels whose middle (inside the corner radius) is at least this many square units
// draw that middle as a plain quad.
constexpr float kPlainCoreArea = 4096.0f;

// Angle in radians from the +x axis at which a radial fill begins; it reaches the shader in
// params.w.
float StartAngle(FillOrigin o) {
    // Screen space is y-down, so +pi/2 points at the bottom edge.
    switch (o) {
        case FillOrigin::Right: return 0.0f;
        case FillOrigin::Bottom: return kPi / 2;
        case FillOrigin::Left: return kPi;
        case FillOrigin::Top: return -kPi / 2;
    }
    return -kPi / 2;
}

bool Finite(const Rect& r) { return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h); }

bool FiniteMatrix(const glm::mat3& m) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

}  // namespace

// Resets the drawing state as well as the commands, so an open world section or a transform
// doesn't leak into the next recording.
void UiBatcher::Clear() {
    commands_.clear();
    worldSpaces_.clear();
    openWorld_ = -1;
    transformed_ = false;
    transform_ = glm::mat3(1.0f);
}

// A matrix with NaN or infinity would spoil the corners of every quad after it, so it is replaced
// by the identity.
void UiBatcher::SetTransform(const glm::mat3& m) {
    if (!FiniteMatrix(m)) {
        Log::Warning("ui: 2D transform is not finite; drawing untransformed");
        transformed_ = false;
        transform_ = glm::mat3(1.0f);
        return;
    }
    transform_ = m;
    // Noting the identity here lets Build skip the matrix and keep the split of large panels,
    // which needs an untransformed quad.
    transformed_ = m != glm::mat3(1.0f);
}

void UiBatcher::Stamp(Command& c) const {
    c.space = openWorld_;
    c.transformed = transformed_;
    if (transformed_) c.transform = transform_;
}

void UiBatcher::AddRect(const Rect& r, glm::vec4 colour, float cornerRadius) {
    AddImage(r, nullptr, colour, cornerRadius, {0, 0, 1, 1});
}

void UiBatcher::AddImage(const Rect& r, std::shared_ptr<Texture> texture, glm::vec4 tint, float cornerRadius, Rect uv) {
    if (r.Empty() || !Finite(r) || tint.a <= 0.0f) return;
    Command c;
    c.rect = r;
    c.uv = uv;
    c.color = tint;
    c.texture = std::move(texture);
    c.radius = std::max(0.0f, cornerRadius);
    Stamp(c);
    commands_.push_back(std::move(c));
}

void UiBatcher::AddFillImage(const Rect& r, std::shared_ptr<Texture> texture, glm::vec4 tint, FillMethod method,
                             float amount, FillOrigin origin, bool clockwise, float cornerRadius) {
    // clamp does not turn NaN into a number, so a bad amount becomes 0 first and draws nothing.
    if (!std::isfinite(amount)) amount = 0.0f;
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || r.Empty() || !Finite(r) || tint.a <= 0.0f) return;
    Command c;
    c.rect = r;
    c.color = tint;
    c.texture = std::move(texture);
    c.radius = std::max(0.0f, cornerRadius);
    c.fill = true;
    c.method = method;
    c.amount = amount;
    c.origin = origin;
    c.clockwise = clockwise;
    Stamp(c);
    commands_.push_back(std::move(c));
}

// The negated test on size also rejects NaN, which `size <= 0` would let through.
void UiBatcher::AddText(std::string_view text, const Rect& box, const TextStyle& style) {
    if (text.empty() || !Finite(box) || style.color.a <= 0.0f || !(style.size > 0.0f)) return;
    Command c;
    c.kind = Kind::Text;
    c.rect = box;
    c.text = std::string(text);
    c.style = style;
    Stamp(c);
    commands_.push_back(std::move(c));
}

// Clips are not stamped: they ignore the transform and apply only to quads in screen space.
void UiBatcher::PushClip(const Rect& r) {
    Command c;
    c.kind = Kind::PushClip;
    c.rect = r;
    commands_.push_back(std::move(c));
}

void UiBatcher::PopClip() {
    Command c;
    c.kind = Kind::PopClip;
    commands_.push_back(std::move(c));
}

// Later commands store the index of this matrix. Sections don't nest: a second BeginWorld takes
// over, and EndWorld goes straight back to the screen.
void UiBatcher::BeginWorld(const glm::mat4& worldFromUi) {
    worldSpaces_.push_back(worldFromUi);
    openWorld_ = static_cast<int>(worldSpaces_.size()) - 1;
}

void UiBatcher::EndWorld() { openWorld_ = -1; }

// Const and starting from cleared outputs, so one recording can be built several times at
// different scales. Vertices stay in UI units whatever the scale; it only sets the resolution at
// which text is laid out.
void UiBatcher::Build(FontCache& fonts, float scale, std::vector<UiVertex>& out, std::vector<UiBatch>& batches) const {
    out.clear();
    batches.clear();
    if (!(scale > 0.0f)) scale = 1.0f;
    std::vector<Rect> clips;

    // Makes the last batch one that fits the coming quads, reusing it if everything matches.
    // World-space quads count as unclipped, so a clip change doesn't split them.
    auto batchFor = [&](Texture* tex, int space, int shape) {
        bool clipped = space < 0 && !clips.empty();
        Rect clip = clipped ? clips.back() : Rect{};
        if (!batches.empty()) {
            UiBatch& b = batches.back();
            if (b.texture == tex && b.space == space && b.shape == shape && b.clipped == clipped && (!clipped || b.clip == clip))
                return;
        }
        batches.push_back({tex, space, clipped, clip, static_cast<int>(out.size()), 0, shape});
    };
    const glm::mat3* xform = nullptr;
    // Adds two triangles to the last batch, so batchFor must have been called first. `full` is the
    // whole shape and `dst` the part being drawn: a partly filled bar keeps the rounded corners of
    // its full rectangle.
    auto quad = [&](const Rect& dst, const Rect& uv, glm::vec4 colour, const Rect& full, glm::vec4 params) {
        glm::vec2 centre = full.Center(), half = full.Size() * 0.5f;
        glm::vec2 p[4] = {{dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
        glm::vec2 t[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
        // Shape coordinates stay in the rectangle's frame; only the corners move.
        for (int i : {0, 1, 2, 0, 2, 3}) {
            glm::vec2 at = xform ? glm::vec2(*xform * glm::vec3(p[i], 1.0f)) : p[i];
            out.push_back({at, t[i], colour, glm::vec4(p[i] - centre, half), params});
        }
        batches.back().count += 6;
    };

    for (const Command& c : commands_) {
        xform = c.transformed ? &c.transform : nullptr;
        switch (c.kind) {
            case Kind::PushClip:
                // A nested clip can only shrink the region, never reach outside its parent.
                clips.push_back(clips.empty() ? c.rect : clips.back().Intersect(c.rect));
                break;
            case Kind::PopClip:
                if (clips.empty()) Log::Warning("ui: clip region popped more often than pushed");
                else clips.pop_back();
                break;
            case Kind::BeginWorld:
            case Kind::EndWorld:
                break;
            case Kind::Quad: {
                glm::vec4 params{c.radius, 0.0f, 1.0f, 0.0f};
                Rect dst = c.rect, uv = c.uv;
                if (c.fill && c.method == FillMethod::Radial360) {
                    // A full circle needs no angle test, so at amount 1 the radial mode stays off
                    // and the quad is shaded like a plain image.
                    if (c.amount < 1.0f) params = {c.radius, c.clockwise ? 1.0f : 2.0f, c.amount, StartAngle(c.origin)};
                } else if (c.fill) {
                    float a = c.amount;
                    bool horizontal = c.method == FillMethod::Horizontal;
                    // Fill from the far edge: Right for horizontal, Top for vertical (y grows down).
                    bool fromFar = horizontal ? c.origin == FillOrigin::Right : c.origin != FillOrigin::Top;
                    // The uv is cut in step with the rectangle, so the image is revealed rather
                    // than squeezed. Filling 0.25 of a 200 wide bar at x = 100 from the right
                    // gives a width of 50 at x = 250, with uv.x at 0.75 of the image.
                    if (horizontal) {
                        dst.w = c.rect.w * a;
                        uv.w = c.uv.w * a;
                        if (fromFar) {
                            dst.x = c.rect.x + c.rect.w * (1 - a);
                            uv.x = c.uv.x + c.uv.w * (1 - a);
                        }
                    } else {
                        dst.h = c.rect.h * a;
                        uv.h = c.uv.h * a;
                        if (fromFar) {
                            dst.y = c.rect.y + c.rect.h * (1 - a);
                            uv.y = c.uv.y + c.uv.h * (1 - a);
                        }
                    }
                }
                const float r = c.radius;
                const glm::vec2 core = c.rect.Size() - 2.0f * r;
                // A 200 x 100 panel with radius 10 has a 180 x 80 middle (14400), so it is split;
                // 100 x 60 leaves 80 x 40 (3200) and stays one quad.
                if (!c.fill && !c.texture && !xform && r > 0.0f && core.x > 0.0f && core.y > 0.0f && core.x * core.y >= kPlainCoreArea) {
                    // A large rounded panel: its middle needs no corner maths, only the rim does.
                    const Rect& o = c.rect;
                    batchFor(nullptr, c.space, 0);
                    quad({o.x + r, o.y + r, o.w - 2 * r, o.h - 2 * r}, uv, c.color, o, params);
                    batchFor(nullptr, c.space, 1);
                    // Top and bottom strips take the full width and the sides only the height
                    // between them. Nothing overlaps, so a translucent colour is not blended
                    // twice.
                    for (const Rect& rim : {Rect{o.x, o.y, o.w, r}, Rect{o.x, o.y + o.h - r, o.w, r}, Rect{o.x, o.y + r, r, o.h - 2 * r},
                                            Rect{o.x + o.w - r, o.y + r, r, o.h - 2 * r}})
                        quad(rim, uv, c.color, o, params);
                    break;
                }
                // Picks the least shading that draws the quad: 2 for a partial radial fill, 1 for
                // rounded corners, 0 for neither.
                batchFor(c.texture.get(), c.space, params.y > 0.5f ? 2 : (r > 0.0f ? 1 : 0));
                quad(dst, uv, c.color, c.rect, params);
                break;
            }
            case Kind::Text: {
                const TextStyle& s = c.style;
                Font* font = fonts.Get(s.size * scale, s.bold);
                if (!font) break;
                Texture* atlas = font->Atlas().get();
                // Laid out in target pixels, so glyphs snap to the target's grid, then scaled back
                // by `inv`: at scale 2, a size 18 text uses a 36 pixel font and its quads are
                // halved.
                TextLayoutResult layout = TextLayout::Layout(*font, c.text, c.rect.Scaled(scale), s.align, s.valign, s.wrap, s.lineSpacing);
                float inv = 1.0f / scale;
                batchFor(atlas, c.space, 0);
                // The first pass draws all the shadows and the second the text, so no shadow falls
                // over a neighbouring glyph. With a transparent shadow colour the loop starts at
                // the second pass.
                for (int pass = s.shadowColor.a > 0.0f ? 0 : 1; pass < 2; ++pass) {
                    glm::vec2 off = pass == 0 ? s.shadowOffset : glm::vec2(0.0f);
                    glm::vec4 colour = pass == 0 ? s.shadowColor : s.color;
                    for (const GlyphQuad& g : layout.quads) {
                        Rect dst = g.dst.Scaled(inv);
                        dst.x += off.x;
                        dst.y += off.y;
                        quad(dst, g.uv, colour, dst, glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
                    }
                }
                break;
            }
        }
    }
    // Drop batches that ended up empty (text with no visible glyphs).
    batches.erase(std::remove_if(batches.begin(), batches.end(), [](const UiBatch& b) { return b.count == 0; }), batches.end());
}

}  // namespace rs
