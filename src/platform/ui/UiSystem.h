#pragma once
// Lays out every canvas, routes pointers and touches, and draws the UI after the 3D view.
//
// Routing: a pointer goes to the topmost raycast-target graphic under it (later canvases by
// sorting order, then later in the hierarchy, are on top). If that element belongs to a slider
// the slider takes the drag; else if it belongs to a button, an interactable button is
// pressed and a non-interactable one ignores it. A panel with no button under the finger
// simply absorbs the press, so dialogs block what lies behind them. Release over the pressed
// button clicks it; a finger that starts dragging a scroll grid cancels its button press.
//
// Rotation: an element's Transform turns it about its pivot by the z angle of its local
// rotation, composed down the hierarchy; hit tests follow the turned rectangle. Masks clip to
// the screen-aligned bounds of a turned mask, and a parent's non-uniform scale does not skew
// its turned children.
#include <map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/mat3x3.hpp>

#include "platform/engine/Engine.h"
#include "platform/render/Rect.h"

namespace rs {

class Button;
class Camera;
class Canvas;
class Graphic;
class RectTransform;
class Renderer;
class ScrollGrid;
class Slider;

class UiSystem : public EngineModule {
public:
    static UiSystem& Of(Engine& engine);

    void PollEvents(Engine& engine) override;
    void LateFrame(Engine& engine) override;

    // Lays out every active canvas for a window of `screen` pixels.
    void Layout(Engine& engine, glm::vec2 screen);
    // Pointer events that have arrived since the last call (the window's event pump calls it
    // right after pumping; PollEvents and LateFrame catch events injected otherwise).
    void ProcessPointers(Engine& engine);
    // Lays out for the renderer's viewport and records the UI: world canvases (when a camera
    // draws) then screen canvases by sorting order.
    void Draw(Engine& engine, Renderer& renderer, const Camera* camera);

    struct Hit {
        GameObject* object = nullptr;
        Button* button = nullptr;
        Slider* slider = nullptr;
        ScrollGrid* scroll = nullptr;
    };
    // Topmost raycast target at a screen point (pixels, origin bottom-left), from the last layout.
    Hit HitTest(glm::vec2 screenPoint) const;

private:
    void Hover(Button* button);
    struct Node {
        GameObject* object;
        Graphic* graphic;
        Rect rect;  // screen pixels y up (screen canvases) or canvas units y up (world), before rotation
        bool rotated;
        glm::mat3 rotation;  // turns `rect` into place, in the same space
        bool clipped;
        Rect clip;
        glm::vec4 tint;
        Button* button;
        Slider* slider;
        ScrollGrid* scroll;
    };
    struct CanvasEntry {
        Canvas* canvas;
        bool world;
        float unit;
        glm::vec2 size;  // canvas units
        std::size_t first, count;
    };
    struct Affine {
        glm::vec2 scale{1.0f};
        glm::vec2 offset{0.0f};
        glm::vec2 Apply(glm::vec2 p) const { return offset + scale * p; }
    };
    struct Context {
        Affine affine;
        // Applied after `affine`: the rotations of this element and its ancestors.
        bool rotated = false;
        glm::mat3 rotation{1.0f};
        bool clipped = false;
        Rect clip;
        glm::vec4 tint{1.0f};
        Button* button = nullptr;
        Slider* slider = nullptr;
        ScrollGrid* scroll = nullptr;
    };
    struct PointerState {
        Ref<Button> button;
        Ref<Slider> slider;
        Ref<ScrollGrid> scroll;
        glm::vec2 down{0.0f};
        float scrollStart = 0.0f;
        float unit = 1.0f;
        bool dragging = false;
    };

    void LayoutNode(GameObject& o, const Rect& parent, Context ctx);
    void SlideTo(Slider& s, glm::vec2 screenPoint) const;

    std::vector<Node> nodes_;
    std::vector<CanvasEntry> canvases_;
    // Top-level enabled canvases in hierarchy order, found again only after the hierarchy changed.
    std::vector<Canvas*> rootCanvases_;
    std::uint64_t rootsVersion_ = 0;
    std::vector<Canvas*> sortedRoots_;  // storage kept between layouts
    glm::vec2 screen_{1280.0f, 720.0f};
    std::size_t processed_ = 0;
    long wheelFrame_ = -1;
    std::map<int, PointerState> pointers_;
    Ref<Button> hovered_;  // under the mouse pointer, when it is free
};

}  // namespace rs
