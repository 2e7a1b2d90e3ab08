/*
 * Turns held keys and gamepad buttons into a press and release of the Button beside it.
 */
#include "platform/ui/HoldKeys.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"

namespace rs {

bool HoldKeys::Down() const {
    const Input& input = const_cast<HoldKeys*>(this)->engine().input();
    for (const std::string& k : keys)
        if (input.GetKey(k)) return true;
    for (const std::string& b : padButtons)
        if (input.GamepadButton(b)) return true;
    return false;
}

void HoldKeys::Update() {
    Button* button = GetComponent<Button>();
    if (!button) return;
    const bool down = Down();
    // holding_ is set only if Press succeeds, so a refused press is tried again each frame while
    // the key is down.
    if (down && !holding_ && !button->isHeld()) holding_ = button->Press();
    else if (!down && holding_) {
        holding_ = false;
        if (button->isHeld()) button->Release();
    }
}

void HoldKeys::OnDisable() {
    if (!holding_) return;
    holding_ = false;
    // Released as if outside the button, so disabling does not cause a click.
    if (Button* button = GetComponent<Button>(); button && button->isHeld()) button->Release(false);
}

}  // namespace rs
