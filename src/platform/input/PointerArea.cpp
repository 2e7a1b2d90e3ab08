/*
 * Routes each frame's pointer events to the area that took the press. Update handles them in
 * order: a Down must lie inside the area and win TakesPress before its pointer joins held_, after
 * which Move and Up are matched by id alone. DropLost runs after the events, so a normal Up is
 * reported at its own position before the device state is checked for pointers that vanished.
 */
#include "platform/input/PointerArea.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace rs {

bool PointerArea::Contains(glm::vec2 p) const {
    if (const RectTransform* rect = GetComponent<RectTransform>(); rect && rect->laidOut())
        return rect->screenRect().Contains(p);
    const glm::vec2 screen = engine().input().screenSize;
    const glm::vec2 lo = anchorMin * screen, hi = anchorMax * screen;
    // Low edges are inside and high edges outside, so two areas that share an edge do not both
    // contain a point on it.
    return p.x >= lo.x && p.y >= lo.y && p.x < hi.x && p.y < hi.y;
}

bool PointerArea::Holds(int pointerId) const {
    return std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.id == pointerId; });
}

// Every area answers the same question the same way, so exactly one takes a press without
// any shared bookkeeping.
bool PointerArea::TakesPress(glm::vec2 point) {
    if (const UiSystem* ui = engine().Get<UiSystem>()) {
        // The UI's own elements come first; this area's graphics (the stick's base) are its own.
        const GameObject* top = ui->HitTest(point).object;
        // Climbs from the element hit towards the root. If this object is not on the way, o ends
        // as null and the foreign element keeps the press; with nothing hit, the areas decide
        // among themselves.
        const GameObject* o = top;
        while (o && o != &gameObject()) o = o->parent();
        if (top && !o) return false;
    }
    const PointerArea* best = nullptr;
    // The >= lets a later area replace an earlier one of equal order, so the last one in the
    // returned list wins a tie.
    for (PointerArea* a : engine().FindObjectsOfType<PointerArea>())
        if (a->enabled() && a->Contains(point) && (!best || a->order >= best->order)) best = a;
    return best == this;
}

void PointerArea::Call(const std::function<void(const PointerEvent&)>& fn, const PointerEvent& e) {
    if (fn) Engine::Guarded([&] { fn(e); }, "a pointer area's handler");
}

void PointerArea::Release(int pointerId, glm::vec2 position) {
    // The entry is erased before onUp runs, so Holds is already false inside the handler, and a
    // handler that disables this area does not release the same pointer twice.
    std::erase_if(held_, [&](const Held& h) { return h.id == pointerId; });
    Call(onUp, PointerEvent{PointerEvent::Type::Up, pointerId, position});
}

void PointerArea::DropLost(const Input& input) {
    // Iterates over a copy, because Release erases from held_ and would invalidate the loop.
    const std::vector<Held> snapshot = held_;
    for (const Held& l : snapshot) {
        bool lost = false;
        // Id -1 is checked against mouse button 0 and ids from 0 up against the touch list; other
        // negative ids are left alone.
        if (l.id == -1) {
            lost = !input.GetMouseButton(0);
        } else if (l.id >= 0) {
            // Presumed lost until a touch with this finger id is found; a listed touch counts as
            // lost only when its phase is Canceled.
            lost = true;
            for (int i = 0; i < input.touchCount(); ++i)
                if (input.GetTouch(i).fingerId == l.id) lost = input.GetTouch(i).phase == TouchPhase::Canceled;
        }
        if (lost) Release(l.id, l.position);
    }
}

void PointerArea::Update() {
    const Input& input = engine().input();
    for (const PointerEvent& e : input.pointerEvents()) {
        switch (e.type) {
            case PointerEvent::Type::Down:
                if (Holds(e.pointerId) || !Contains(e.position) || !TakesPress(e.position)) break;
                held_.push_back({e.pointerId, e.position});
                Call(onDown, e);
                break;
            case PointerEvent::Type::Move:
                if (!Holds(e.pointerId)) break;
                for (Held& h : held_)
                    if (h.id == e.pointerId) h.position = e.position;
                Call(onDrag, e);
                break;
            case PointerEvent::Type::Up:
                if (Holds(e.pointerId)) Release(e.pointerId, e.position);
                break;
        }
    }
    DropLost(input);
}

void PointerArea::OnDisable() {
    const std::vector<Held> snapshot = held_;
    for (const Held& l : snapshot) Release(l.id, l.position);
}

}  // namespace rs
