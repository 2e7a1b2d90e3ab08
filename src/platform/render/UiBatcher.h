#pragma once
// Records the frame's 2D drawing (rectangles, images, fill images, text, clip regions and
// world-space sections) and turns it into textured quad batches for a target scale. Pure CPU
// work, so the geometry is testable without a GL context.
//
// A 2D affine transform (SetTransform) moves the corners of the quads recorded after it, so
// rotated UI draws as rotated quads; rounded corners and radial fills follow the quad because
// they are shaded in the rectangle's own frame. Clip regions stay axis-aligned on screen.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/FillMethod.h"
#include "platform/render/FontCache.h"
#include "platform/render/Rect.h"
#include "platform/render/TextStyle.h"
#include "platform/render/Texture.h"

namespace rs {

struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 shape;   // position from the rectangle's centre, and its half size
    glm::vec4 params;  // corner radius, radial mode (0 off, 1 clockwise, 2 counter-clockwise), amount, start angle
};

struct UiBatch {
    Texture* texture = nullptr;  // null = plain white
    int space = -1;              // -1 = screen, else index into WorldSpaces()
    bool clipped = false;
    Rect clip;                   // in UI units, screen space only
    int first = 0;
    int count = 0;               // vertices (6 per quad)
    // What the batch's fragments need beyond texture times colour, so plain quads and glyphs
    // skip the shape maths: 0 nothing, 1 rounded corners, 2 a radial fill (with corners).
    int shape = 0;
};

class UiBatcher {
public:
    void Clear();

    void AddRect(const Rect& r, glm::vec4 colour, float cornerRadius);
    void AddImage(const Rect& r, std::shared_ptr<Texture> texture, glm::vec4 tint, float cornerRadius, Rect uv);
    void AddFillImage(const Rect& r, std::shared_ptr<Texture> texture, glm::vec4 tint, FillMethod method, float amount,
                      FillOrigin origin, bool clockwise, float cornerRadius);
    void AddText(std::string_view text, const Rect& box, const TextStyle& style);
    void PushClip(const Rect& r);
    void PopClip();
    // Following quads and glyphs have their corners mapped by `m` (column-major affine on
    // (x, y, 1) in the same space as their rectangles); identity turns it off.
    void SetTransform(const glm::mat3& m);
    // Following commands are in the plane mapped by `worldFromUi` (UI units, y down) and drawn
    // depth-tested inside the 3D view.
    void BeginWorld(const glm::mat4& worldFromUi);
    void EndWorld();

    // Builds vertices and batches. `scale` is the target's pixels per UI unit: text is laid out
    // at scale times its size so captures at a multiple of the screen stay sharp.
    void Build(FontCache& fonts, float scale, std::vector<UiVertex>& vertices, std::vector<UiBatch>& batches) const;

    const std::vector<glm::mat4>& WorldSpaces() const { return worldSpaces_; }
    std::size_t CommandCount() const { return commands_.size(); }

private:
    enum class Kind { Quad, Text, PushClip, PopClip, BeginWorld, EndWorld };
    struct Command {
        Kind kind = Kind::Quad;
        Rect rect;
        Rect uv{0, 0, 1, 1};
        glm::vec4 color{1.0f};
        std::shared_ptr<Texture> texture;
        float radius = 0;
        FillMethod method = FillMethod::Horizontal;
        bool fill = false;
        float amount = 1;
        FillOrigin origin = FillOrigin::Left;
        bool clockwise = true;
        int space = -1;
        std::string text;
        TextStyle style;
        bool transformed = false;
        glm::mat3 transform{1.0f};
    };

    void Stamp(Command& c) const;

    std::vector<Command> commands_;
    std::vector<glm::mat4> worldSpaces_;
    int openWorld_ = -1;
    bool transformed_ = false;
    glm::mat3 transform_{1.0f};
};

}  // namespace rs
