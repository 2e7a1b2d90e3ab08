/*
 * Flattens the object hierarchy into nodes_ in drawing order, with canvases_ holding each canvas's
 * range in that list. Draw walks a range forwards and HitTest walks it backwards, so what is
 * painted last is hit first. Both therefore depend on a preceding Layout, which PollEvents and
 * Draw each run. Pointer handling consumes input events through the processed_ index, so it can
 * run several times in a frame without handling an event twice, and it remembers each press in
 * pointers_ from down to up.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollGrid.h"
#include "platform/ui/Slider.h"

namespace rs {
namespace {

// A finger must travel this far (screen pixels) before a press becomes a scroll.
constexpr float kDragThreshold = 12.0f;

// The search starts at the parent, so a canvas does not count as its own ancestor. A nested canvas
// gets no entry of its own: its objects are laid out as ordinary children of the outer one.
bool HasCanvasAbove(const GameObject& o) {
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

// Counter-clockwise by `radians` about `p`, for y-up space.
glm::mat3 RotationAbout(glm::vec2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    glm::mat3 m(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
    // The translation column is p minus the turned p, which leaves p fixed. For p = (10, 0) and a
    // quarter turn, the turned p is (0, 10), the column is (10, -10), and p maps back to (10, 0).
    m[2] = glm::vec3(p - glm::vec2(m * glm::vec3(p, 0.0f)), 1.0f);
    return m;
}

Rect Bounds(const Rect& r, const glm::mat3& m) {
    // All four corners are needed, since after a turn any of them may be the extreme one. A 100 by
    // 20 rectangle turned a quarter gives bounds of 20 by 100.
    glm::vec2 c[4] = {Apply(m, r.Min()), Apply(m, {r.x + r.w, r.y}), Apply(m, r.Max()), Apply(m, {r.x, r.y + r.h})};
    glm::vec2 mn = c[0], mx = c[0];
    for (glm::vec2 p : c) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Rect::FromMinMax(mn, mx);
}

// The same transform for the renderer's y-down space of height `h`.
glm::mat3 FlipY(const glm::mat3& m, float h) {
    // f maps y to h - y and is its own inverse, so the product flips to y-up, applies m and flips
    // back. With h = 720, y = 100 becomes 620 and returns to 100.
    const glm::mat3 f(1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, h, 1.0f);
    return f * m * f;
}

// The z angle of a local rotation, or 0 for none (the common case, kept exact).
float ZAngle(const glm::quat& q) {
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return 0.0f;
    float z = glm::radians(Transform::ToEuler(q).z);
    // A non-finite angle counts as no turn, so it cannot spread into the rectangles and clips of
    // the whole subtree.
    return std::isfinite(z) ? z : 0.0f;
}

template <class T>
T* EnabledComponent(const GameObject& o) {
    return o.GetEnabledComponent<T>();
}

}  // namespace

UiSystem& UiSystem::Of(Engine& engine) {
    if (UiSystem* ui = engine.Get<UiSystem>()) return *ui;
    return engine.Add(std::make_unique<UiSystem>());
}

void UiSystem::PollEvents(Engine& engine) {
    // Layout comes first so that the hit tests for these events see current positions.
    Layout(engine, engine.input().screenSize);
    ProcessPointers(engine);
}

void UiSystem::LateFrame(Engine& engine) {
    ProcessPointers(engine);
    // Input drops this frame's pointer events after LateFrame.
    processed_ = 0;
}

void UiSystem::Layout(Engine& engine, glm::vec2 screen) {
    screen_ = glm::max(screen, glm::vec2(1.0f));
    nodes_.clear();
    canvases_.clear();
    // The cached pointers are raw, so they stay valid only as long as hierarchyVersion changes
    // whenever a canvas leaves the hierarchy.
    if (rootsVersion_ != engine.hierarchyVersion()) {
        rootCanvases_.clear();
        engine.VisitObjects(false, [&](GameObject& o) {
            if (Canvas* c = EnabledComponent<Canvas>(o); c && !HasCanvasAbove(o)) rootCanvases_.push_back(c);
            return true;
        });
        rootsVersion_ = engine.hierarchyVersion();
    }
    std::vector<Canvas*>& roots = sortedRoots_;
    // Sorting works on a copy: rootCanvases_ must keep hierarchy order to break ties, and
    // sortingOrder or renderMode may change while the hierarchy does not.
    roots = rootCanvases_;
    // Screen canvases by sorting order (stable: hierarchy order among equals); world first.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        bool wa = a->renderMode == CanvasRenderMode::WorldSpace, wb = b->renderMode == CanvasRenderMode::WorldSpace;
        if (wa != wb) return wa;
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* c : roots) {
        // The range starts at the current end of nodes_; its count is filled in once the children
        // have been added.
        CanvasEntry e{c, c->renderMode == CanvasRenderMode::WorldSpace, c->ScaleFactor(screen_), {}, nodes_.size(), 0};
        Context ctx;
        Rect root;
        if (e.world) {
            RectTransform* rt = c->GetComponent<RectTransform>();
            e.size = rt ? glm::max(rt->sizeDelta, glm::vec2(0.0f)) : glm::vec2(100.0f);
            root = {0, 0, e.size.x, e.size.y};
            if (rt) {
                rt->screenRect_ = root;
                rt->laidOut_ = true;
            }
        } else {
            // Layout runs in canvas units and the affine turns results into pixels. A 1280 by 720
            // screen with unit 2 has a root of 640 by 360, scaled by 2 on the way out. World
            // canvases keep the identity, so their rectangles stay in canvas units.
            e.size = screen_ / e.unit;
            root = {0, 0, e.size.x, e.size.y};
            ctx.affine.scale = glm::vec2(e.unit);
        }
        // The canvas object itself is the root: its own graphics draw full-size, its
        // RectTransform (a world canvas's size) is not laid out again.
        GameObject& o = c->gameObject();
        // Added before the children, so it lies beneath them. Its rectangle bypasses the affine
        // and so is given in pixels for a screen canvas.
        if (Graphic* g = EnabledComponent<Graphic>(o))
            nodes_.push_back({&o, g, e.world ? root : Rect{0, 0, screen_.x, screen_.y}, false, glm::mat3(1.0f), false, {}, ctx.tint, nullptr, nullptr, nullptr});
        for (const auto& child : o.children())
            if (child->activeSelf()) LayoutNode(*child, root, ctx);
        e.count = nodes_.size() - e.first;
        canvases_.push_back(e);
    }
}

// Works in unscaled canvas units; ctx carries what is inherited. It is passed by value, so changes
// made here reach the descendants but not the siblings. An object without a RectTransform takes
// over its parent's rectangle.
void UiSystem::LayoutNode(GameObject& o, const Rect& parent, Context ctx) {
    Rect r = parent;
    if (RectTransform* rt = o.GetComponent<RectTransform>()) {
        glm::vec2 pmin = parent.Min(), psize = parent.Size();
        // Anchors are fractions of the parent. In a 200 by 100 parent, both anchors and the pivot
        // at 0.5 with sizeDelta (40, 20) put the pivot at (100, 50) and give the rectangle (80,
        // 40, 40, 20). Anchors 0 and 1 with sizeDelta (-20, -10) stretch it to 180 by 90 instead.
        glm::vec2 amin = pmin + psize * rt->anchorMin, amax = pmin + psize * rt->anchorMax;
        glm::vec2 size = (amax - amin) + rt->sizeDelta;
        glm::vec2 pivotPos = amin + (amax - amin) * rt->pivot + rt->anchoredPosition + glm::vec2(o.transform().localPosition);
        r = {pivotPos.x - size.x * rt->pivot.x, pivotPos.y - size.y * rt->pivot.y, size.x, size.y};
        glm::vec2 s{o.transform().localScale};
        if (s != glm::vec2(1.0f)) {
            // Keeps the pivot in place while scaling. From the identity, pivot 100 and scale 2
            // give offset -100, so 100 stays at 100 and 120 moves to 140. The offset must be
            // computed with the old scale, before the next line changes it.
            ctx.affine.offset = ctx.affine.Apply(pivotPos - s * pivotPos);
            ctx.affine.scale *= s;
        }
        // Scale has already been taken about the pivot, so the pivot is where it turns.
        if (float z = ZAngle(o.transform().localRotation); std::abs(std::sin(z)) > 1e-6f || std::cos(z) < 0.0f) {
            // The cosine test catches a half turn, whose sine is also near zero. The pivot goes
            // through the affine because rotation acts on its output, and multiplying on the right
            // applies this element's turn before those of its ancestors.
            ctx.rotation = ctx.rotation * RotationAbout(ctx.affine.Apply(pivotPos), z);
            ctx.rotated = true;
        }
    }
    // A negative scale swaps the corners, so the minimum and maximum are taken again.
    glm::vec2 a = ctx.affine.Apply(r.Min()), b = ctx.affine.Apply(r.Max());
    Rect screen = Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
    Rect bounds = ctx.rotated ? Bounds(screen, ctx.rotation) : screen;
    if (RectTransform* rt = o.GetComponent<RectTransform>()) {
        rt->screenRect_ = bounds;
        rt->laidOut_ = true;
    }

    if (Button* btn = EnabledComponent<Button>(o)) {
        // An inner button replaces an outer one for everything below it, while tints multiply down
        // the hierarchy.
        ctx.button = btn;
        ctx.tint *= btn->Tint();
    }
    if (Slider* s = EnabledComponent<Slider>(o)) {
        ctx.slider = s;
        if (!s->interactable) ctx.tint *= glm::vec4(0.55f, 0.55f, 0.55f, 0.55f);
        // Runs before the children are visited, so whatever it changes in them is laid out in this
        // same pass.
        s->UpdateVisuals();
    }
    ScrollGrid* grid = EnabledComponent<ScrollGrid>(o);
    if (grid) {
        ctx.scroll = grid;
        // Like the slider update, this must precede the children. The size is in canvas units, not
        // pixels.
        grid->Arrange(r.Size());
    }
    if (Graphic* g = EnabledComponent<Graphic>(o))
        nodes_.push_back({&o, g, screen, ctx.rotated, ctx.rotation, ctx.clipped, ctx.clip, ctx.tint, ctx.button, ctx.slider, ctx.scroll});
    if (grid || EnabledComponent<RectMask>(o)) {
        // Takes effect after this object's own node was added, so a mask clips its descendants but
        // not its own graphic. Nested masks intersect.
        ctx.clip = ctx.clipped ? ctx.clip.Intersect(bounds) : bounds;
        ctx.clipped = true;
    }
    for (const auto& child : o.children())
        if (child->activeSelf()) LayoutNode(*child, r, ctx);
}

UiSystem::Hit UiSystem::HitTest(glm::vec2 p) const {
    for (auto c = canvases_.rbegin(); c != canvases_.rend(); ++c) {
        if (c->world) continue;
        // Counts down without the unsigned index passing below first: with first 5 and count 3 it
        // visits 7, 6 and 5.
        for (std::size_t i = c->first + c->count; i-- > c->first;) {
            const Node& n = nodes_[i];
            if (!n.graphic->raycastTarget || !n.graphic->IsAlive()) continue;
            // The point is turned back instead of turning the rectangle. The clip is already
            // screen-aligned, so it is tested with the original point.
            glm::vec2 local = n.rotated ? Apply(glm::inverse(n.rotation), p) : p;
            if (!n.rect.Contains(local) || (n.clipped && !n.clip.Contains(p))) continue;
            return {n.object, n.button, n.slider, n.scroll};
        }
    }
    return {};
}

void UiSystem::SlideTo(Slider& s, glm::vec2 p) const {
    RectTransform* rt = s.GetComponent<RectTransform>();
    // A zero width would divide by zero below. With the left edge at 100 and a width of 200, a
    // pointer at 150 gives 0.25; beyond the ends the value passed on lies outside 0 to 1.
    if (!rt || rt->screenRect().w <= 0) return;
    s.SetNormalizedValue((p.x - rt->screenRect().x) / rt->screenRect().w);
}

void UiSystem::Hover(Button* button) {
    if (hovered_.get() == button) return;
    if (Button* old = hovered_.get()) old->SetHovered(false);
    hovered_ = button;
    if (button) button->SetHovered(true);
}

void UiSystem::ProcessPointers(Engine& engine) {
    Input& in = engine.input();
    // A captured mouse points at nothing: the highlight goes with the cursor.
    if (in.cursorLocked) Hover(nullptr);
    const auto& events = in.pointerEvents();
    // An index beyond the end means the list was emptied or shortened since the last call, so
    // reading starts over.
    if (processed_ > events.size()) processed_ = 0;
    for (; processed_ < events.size(); ++processed_) {
        const PointerEvent e = events[processed_];
        switch (e.type) {
            case PointerEvent::Type::Down: {
                Hit hit = HitTest(e.position);
                PointerState st;
                st.down = e.position;
                // A slider that cannot be used falls through to the button test.
                if (hit.slider && hit.slider->interactable && hit.slider->isActiveAndEnabled()) {
                    st.slider = hit.slider;
                    SlideTo(*hit.slider, e.position);
                } else if (hit.button && hit.button->Press()) {
                    st.button = hit.button;
                }
                // Kept alongside a pressed button, because the gesture may still turn into a
                // scroll. A held slider takes precedence in Move.
                if (hit.scroll) {
                    st.scroll = hit.scroll;
                    st.scrollStart = hit.scroll->scrollPosition();
                    for (const CanvasEntry& c : canvases_)
                        if (!c.world) st.unit = c.unit;
                }
                pointers_[e.pointerId] = st;
                break;
            }
            case PointerEvent::Type::Move: {
                if (e.pointerId == -1) Hover(HitTest(e.position).button);
                auto it = pointers_.find(e.pointerId);
                if (it == pointers_.end()) break;
                PointerState& st = it->second;
                if (Slider* s = st.slider.get()) {
                    SlideTo(*s, e.position);
                    break;
                }
                ScrollGrid* grid = st.scroll.get();
                if (!grid) break;
                // Only vertical travel counts, and once dragging starts it lasts until release.
                // The offset is measured from the press point: 20 pixels up at unit 2 scrolls by
                // 10 canvas units.
                if (!st.dragging && std::abs(e.position.y - st.down.y) > kDragThreshold) {
                    st.dragging = true;
                    if (Button* b = st.button.get()) b->Release(false);
                    st.button.reset();
                }
                if (st.dragging) grid->ScrollTo(st.scrollStart + (e.position.y - st.down.y) / st.unit);
                break;
            }
            case PointerEvent::Type::Up: {
                auto it = pointers_.find(e.pointerId);
                if (it == pointers_.end()) break;
                // Release gets true only if the same button is still topmost under the pointer.
                if (Button* b = it->second.button.get()) b->Release(HitTest(e.position).button == b);
                pointers_.erase(it);
                break;
            }
        }
    }
    float wheel = in.GetAxis("Mouse ScrollWheel");
    // The axis value can persist across several calls in one frame, so the frame number limits
    // scrolling to once per frame.
    if (wheel != 0.0f && wheelFrame_ != engine.time().frameCount) {
        wheelFrame_ = engine.time().frameCount;
        if (ScrollGrid* g = HitTest(in.mousePosition()).scroll) g->ScrollBy(-wheel * 10.0f * g->wheelSpeed);
    }
}

void UiSystem::Draw(Engine& engine, Renderer& r, const Camera* camera) {
    // The viewport may differ from the input's screen size; later hit tests use this layout until
    // the next one.
    Layout(engine, glm::vec2(r.Viewport()));
    const float H = screen_.y;
    for (const CanvasEntry& c : canvases_) {
        if (c.world) {
            if (!camera) continue;
            Transform& t = c.canvas->transform();
            glm::mat4 m = t.localToWorldMatrix();
            // Takes the camera's rotation but keeps the canvas's own position and scale.
            if (c.canvas->faceCamera)
                m = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(camera->transform().rotation()) *
                    glm::scale(glm::mat4(1.0f), t.lossyScale());
            glm::vec2 pivot{0.5f};
            if (RectTransform* rt = c.canvas->GetComponent<RectTransform>()) pivot = rt->pivot;
            // Maps y-down coordinates from the top-left corner onto the canvas plane with the
            // pivot at the origin. For 100 by 100 and pivot 0.5, (0, 0) lands at (-50, 50).
            glm::mat4 local = glm::translate(glm::mat4(1.0f), {-pivot.x * c.size.x, c.size.y * (1.0f - pivot.y), 0.0f}) *
                              glm::scale(glm::mat4(1.0f), {1.0f, -1.0f, 1.0f});
            r.BeginWorldUi(m * local);
            for (std::size_t i = c.first; i < c.first + c.count; ++i) {
                const Node& n = nodes_[i];
                if (n.rotated) r.SetUiTransform(FlipY(n.rotation, c.size.y));
                n.graphic->Draw(r, {n.rect.x, c.size.y - n.rect.y - n.rect.h, n.rect.w, n.rect.h}, 1.0f, n.tint);
                // Reset at once, or the following unrotated nodes would be turned too.
                if (n.rotated) r.SetUiTransform(glm::mat3(1.0f));
            }
            r.EndWorldUi();
            continue;
        }
        bool clipOpen = false;
        Rect openClip;
        for (std::size_t i = c.first; i < c.first + c.count; ++i) {
            const Node& n = nodes_[i];
            // At most one clip is open, since each node's clip already includes its outer masks.
            // Neighbours with equal clips share a single push.
            if (clipOpen && (!n.clipped || !(n.clip == openClip))) {
                r.PopClip();
                clipOpen = false;
            }
            if (n.clipped && !clipOpen) {
                r.PushClip({n.clip.x, H - n.clip.y - n.clip.h, n.clip.w, n.clip.h});
                openClip = n.clip;
                clipOpen = true;
            }
            if (n.rotated) r.SetUiTransform(FlipY(n.rotation, H));
            n.graphic->Draw(r, {n.rect.x, H - n.rect.y - n.rect.h, n.rect.w, n.rect.h}, c.unit, n.tint);
            if (n.rotated) r.SetUiTransform(glm::mat3(1.0f));
        }
        // Closes the last clip so that it does not carry over into the next canvas.
        if (clipOpen) r.PopClip();
    }
}

}  // namespace rs
