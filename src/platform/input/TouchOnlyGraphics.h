#pragma once
// Shows the on-screen touch controls only to a player who touches the screen: the graphics
// under `targets` draw (and take presses) while the last input came from a touch, and hide
// as soon as a key, the mouse or a gamepad is used. Only the drawing goes: a joystick's
// pointer area still catches the first touch, which shows the controls at once.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace rs {

class TouchOnlyGraphics : public Component {
public:
    std::vector<Ref<GameObject>> targets;
    // The other way round: key and button hints shown to everyone but a touch player.
    bool exceptTouch = false;

    bool shown() const { return shown_; }
    void Start() override;
    void Update() override;

private:
    void Show(bool show);
    bool shown_ = true;
};

}  // namespace rs
