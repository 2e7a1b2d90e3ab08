#include "frontend/MenuNavigator.h"

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr float kFocusScale = 1.06f;
// A stick counts as pushed past this, and must come back inside the second value before it
// pushes again, so one flick moves one step.
constexpr float kStickPush = 0.5f;
constexpr float kStickRest = 0.3f;

bool Usable(const Ref<rs::Button>& b) { return b && b->CanInteract(); }

glm::vec2 Centre(const rs::Button& b) {
    const rs::RectTransform* rt = b.GetComponent<rs::RectTransform>();
    if (!rt || !rt->laidOut()) return glm::vec2(std::numeric_limits<float>::quiet_NaN());
    const rs::Rect& r = rt->screenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

}  // namespace

void MenuNavigator::OnEnable() {
    enabledFrame_ = engine().time().frameCount;
    wasTop_ = false;
}

void MenuNavigator::OnDisable() {
    ShowFocus(false);
    wasTop_ = false;
}

bool MenuNavigator::IsTop() const {
    // Highest priority, then the latest opened, then the latest in the hierarchy (drawn last).
    const MenuNavigator* top = nullptr;
    for (const MenuNavigator* n : engine().FindObjectsOfType<MenuNavigator>()) {
        if (!n->isActiveAndEnabled()) continue;
        if (!top || n->priority > top->priority ||
            (n->priority == top->priority && n->enabledFrame_ >= top->enabledFrame_))
            top = n;
    }
    return top == this;
}

rs::Button* MenuNavigator::Selected() const {
    if (selected < 0 || selected >= static_cast<int>(buttons.size())) return nullptr;
    return buttons[selected].get();
}

void MenuNavigator::Move(glm::vec2 direction) {
    if (buttons.empty()) return;
    if (!Usable(buttons[std::clamp(selected, 0, static_cast<int>(buttons.size()) - 1)])) {
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (Usable(buttons[i])) {
                selected = static_cast<int>(i);
                return;
            }
        return;
    }
    const glm::vec2 from = Centre(*buttons[selected]);
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    if (!std::isnan(from.x)) {
        // The nearest button within 60 degrees of the direction, sideways distance counting
        // double, so the next row wins over a button straight ahead but further away.
        const glm::vec2 d = glm::normalize(direction);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (static_cast<int>(i) == selected || !Usable(buttons[i])) continue;
            const glm::vec2 to = Centre(*buttons[i]);
            if (std::isnan(to.x)) continue;
            const glm::vec2 v = to - from;
            const float along = glm::dot(v, d);
            const float aside = std::abs(v.x * d.y - v.y * d.x);
            if (along <= 0.0f || aside > along * 1.732f) continue;
            const float score = along * along + 4.0f * aside * aside;
            // Near-ties go to the earlier button in the list, which reads left to right.
            if (score < bestScore * 0.99f) {
                bestScore = score;
                best = static_cast<int>(i);
            }
        }
        if (best >= 0) selected = best;
        return;
    }
    // Not laid out (no UI pass ran): down and right step forward through the list, up and left back.
    const int step = (direction.y < 0.0f || direction.x > 0.0f) ? 1 : -1;
    const int n = static_cast<int>(buttons.size());
    for (int k = 1; k < n; ++k) {
        const int i = ((selected + step * k) % n + n) % n;
        if (Usable(buttons[i])) {
            selected = i;
            return;
        }
    }
}

void MenuNavigator::Update() {
    const bool top = IsTop();
    Input& in = engine().input();
    // A panel opened from the keyboard shows its focus at once.
    if (top && !wasTop_)
        for (const MenuNavigator* other : engine().FindObjectsOfType<MenuNavigator>())
            if (other != this && other->focusVisible) focusVisible = true;
    if (!in.pointerEvents().empty()) focusVisible = false;
    // Only a panel that already listened last frame acts: the key that opened (or closed) a
    // panel this frame must not also press a button of the next one.
    if (top && wasTop_) {
        const glm::vec2 stick{in.GetAxis("Horizontal"), in.GetAxis("Vertical")};
        glm::vec2 push{0.0f};
        for (int axis = 0; axis < 2; ++axis) {
            if (std::abs(stick[axis]) > kStickPush && std::abs(lastStick_[axis]) <= kStickPush)
                push[axis] = stick[axis] > 0 ? 1.0f : -1.0f;
            if (std::abs(stick[axis]) < kStickRest || std::abs(stick[axis]) > kStickPush) lastStick_[axis] = stick[axis];
        }
        // One step per flick, the vertical one first.
        if (push.y != 0.0f) push.x = 0.0f;
        // The first push only shows where the focus is.
        if (push != glm::vec2(0.0f)) {
            if (focusVisible) Move(push);
            focusVisible = true;
        }
        if (in.GetButtonDown("Submit")) {
            focusVisible = true;
            if (rs::Button* b = Selected(); b && b->CanInteract()) b->Click();
        } else if (in.GetButtonDown("Cancel") && onCancel) {
            onCancel();
        }
    } else {
        lastStick_ = glm::vec2(in.GetAxis("Horizontal"), in.GetAxis("Vertical"));
    }
    wasTop_ = top;
    ShowFocus(top && focusVisible && isActiveAndEnabled());
}

void MenuNavigator::ShowFocus(bool show) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        rs::Button* b = buttons[i].get();
        if (!b) continue;
        const bool on = show && static_cast<int>(i) == selected;
        if (GameObject* focus = b->gameObject().FindChild("Focus")) {
            if (focus->activeSelf() != on) focus->SetActive(on);
        }
        b->transform().localScale = glm::vec3(on ? kFocusScale : 1.0f);
    }
}
