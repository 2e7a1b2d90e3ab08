#pragma once
// The on-screen walking controls a phone player uses: a look field filling its parent and a
// round joystick at the bottom left. Keyboard, gamepad and the control protocol move the same
// stick and feed the same field, so the walker reads one path.
#include "controls/FixedTouchField.h"
#include "core/Game.h"
#include "platform/input/FixedJoystick.h"

struct TouchControls {
    Ref<rs::FixedJoystick> joystick;  // object "fixedJoystick"
    Ref<FixedTouchField> touch;       // object "fixedTouch"
};

// Builds both under `parent`, which lies on a screen canvas and stretches over the screen.
TouchControls BuildTouchControls(GameObject& parent);
