#pragma once
// Keyboard and gamepad control of a panel's buttons: the arrows, WASD or the left stick move
// the focus to the nearest button in that direction, Submit (Enter, Space, pad A) clicks it
// and Cancel (Escape, pad B) runs the panel's way back. Of the panels on screen, the one with
// the highest priority (the latest opened among equals) listens; the others wait. The focus
// shows only once a key or the stick has been used, and hides again when a finger or the
// mouse presses.
#include <functional>
#include <vector>

#include "core/Game.h"

namespace rs {
class Button;
}

class MenuNavigator : public Component {
public:
    std::vector<Ref<rs::Button>> buttons;
    int selected = 0;
    int priority = 0;
    std::function<void()> onCancel;
    bool focusVisible = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // True while this panel is the one that listens.
    bool IsTop() const;
    rs::Button* Selected() const;
    // Moves the focus one step; `direction` in screen terms (x right, y up).
    void Move(glm::vec2 direction);

private:
    void ShowFocus(bool show);
    long enabledFrame_ = -1;
    bool wasTop_ = false;
    glm::vec2 lastStick_{0.0f};
};
