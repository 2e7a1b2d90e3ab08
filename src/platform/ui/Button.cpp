#include "platform/ui/Button.h"

#include "platform/engine/Engine.h"

namespace rs {

void Button::Fire(const std::vector<std::function<void()>>& handlers, const char* what) {
    // A copy: a handler may add or clear handlers of this very button.
    std::vector<std::function<void()>> copy = handlers;
    for (auto& h : copy)
        if (h) Engine::Guarded(h, what);
}

bool Button::CanInteract() const { return interactable && isActiveAndEnabled(); }

bool Button::Press() {
    if (!CanInteract() || held_) return false;
    held_ = true;
    Fire(onPress, "a button's press");
    return true;
}

void Button::Release(bool inside) {
    if (!held_) return;
    held_ = false;
    Fire(onRelease, "a button's release");
    if (inside && CanInteract()) Fire(onClick, "a button's click");
}

bool Button::Click() {
    if (!Press()) return false;
    Release(true);
    return true;
}

glm::vec4 Button::Tint() const {
    if (!interactable) return disabledTint;
    if (held_) return pressedTint;
    return hovered_ ? hoverTint : glm::vec4(1.0f);
}

void Button::Update() {
    if (!held_) return;
    // A hold ends when the button stops being usable mid-press.
    if (!interactable) {
        Release(false);
        return;
    }
    Fire(onHold, "a button's hold");
}

void Button::OnDisable() { Release(false); }

}  // namespace rs
