/*
 * Finds which registered panels are open by polling their objects rather than being told. Each
 * query first runs Track, which drops entries whose panel is gone and stamps newly opened ones
 * from a rising counter; the highest stamp is the topmost panel.
 */
#include "platform/ui/PanelStack.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace rs {

void PanelStack::Add(GameObject& panel, std::function<void()> close, bool holdPlay) {
    for (Entry& e : entries_)
        if (e.panel.get() == &panel) {
            // Adding a panel again keeps its stamp, so an open one holds its place in the order.
            e.close = std::move(close);
            e.holdPlay = holdPlay;
            return;
        }
    entries_.push_back({Ref<GameObject>(&panel), std::move(close), holdPlay, 0});
}

void PanelStack::Track() const {
    std::erase_if(entries_, [](const Entry& e) { return !e.panel; });
    for (Entry& e : entries_) {
        const bool open = e.panel->activeInHierarchy();
        // Panels first seen open in the same pass rank by registration: the later one gets the
        // higher stamp.
        if (open && e.openedAt == 0) e.openedAt = ++openings_;
        if (!open) e.openedAt = 0;
    }
}

bool PanelStack::AnyOpen() const {
    Track();
    for (const Entry& e : entries_)
        if (e.openedAt != 0 && e.holdPlay) return true;
    return false;
}

GameObject* PanelStack::Topmost() const {
    Track();
    const Entry* top = nullptr;
    for (const Entry& e : entries_)
        if (e.openedAt != 0 && (!top || e.openedAt > top->openedAt)) top = &e;
    return top ? top->panel.get() : nullptr;
}

bool PanelStack::CloseTopmost() {
    GameObject* top = Topmost();
    if (!top) return false;
    auto it = std::find_if(entries_.begin(), entries_.end(), [top](const Entry& e) { return e.panel.get() == top; });
    // Copied because the close operation may call Add, which can replace or move the stored
    // function while it runs.
    const std::function<void()> close = it->close;
    if (close) Engine::Guarded(close, "a panel's close");
    else top->SetActive(false);
    return true;
}

void PanelStack::Update() {
    Track();
    Input& input = engine().input();
    if (!input.GetButtonDown("Cancel")) return;
    if (!CloseTopmost() && input.GetKeyDown("escape") && onNothingToClose) Engine::Guarded(onNothingToClose, "the back control");
}

}  // namespace rs
