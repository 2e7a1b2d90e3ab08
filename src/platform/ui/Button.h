#pragma once
// A pressable element. Pointer and touch reach it through the UI system (the topmost raycast
// target under the finger, if it belongs to this button); the control protocol calls Press,
// Release and Click directly. A button that is not interactable ignores all of them and draws
// dimmed, children included. Hold buttons use onPress/onRelease, or onHold each frame between.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace rs {

class Button : public Component {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onPress;
    std::vector<std::function<void()>> onRelease;
    std::vector<std::function<void()>> onClick;
    std::vector<std::function<void()>> onHold;
    glm::vec4 pressedTint{0.80f, 0.80f, 0.80f, 1.0f};
    glm::vec4 disabledTint{0.55f, 0.55f, 0.55f, 0.55f};
    // Under a free mouse pointer: brighter, so the player sees what a click would press.
    glm::vec4 hoverTint{1.22f, 1.22f, 1.22f, 1.0f};

    // False (and nothing fires) when the button is not interactable or not active.
    bool Press();
    // Ends a press: onRelease, then onClick when released over the button.
    void Release(bool inside = true);
    // Press then release over the button, as a tap.
    bool Click();
    bool isHeld() const { return held_; }
    bool isHovered() const { return hovered_; }
    // The UI system marks the button under the mouse.
    void SetHovered(bool hovered) { hovered_ = hovered; }
    bool CanInteract() const;
    // Multiplies the colours of the button's subtree this frame.
    glm::vec4 Tint() const;

    void Update() override;
    void OnDisable() override;

private:
    static void Fire(const std::vector<std::function<void()>>& handlers, const char* what);
    bool held_ = false;
    bool hovered_ = false;
};

}  // namespace rs
