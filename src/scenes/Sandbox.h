#pragma once
#include "core/Game.h"

// A walking ground for trying the player controls: a floor with walls, a low and a high
// step, a ramp, a ledge with a slope up to it, a door that opens when the player walks into
// its doorway, a box riding a waypoint loop and two passers-by on the navmesh.
//
// The player ("Player") is the touch walker: the on-screen joystick ("fixedJoystick", bottom
// left) and the look field ("fixedTouch", the rest of the screen) under "PlayerControls",
// which keys, the gamepad, the mouse and the control protocol drive as well. The keyboard
// walker with mouse look ("KeyboardPlayer") and a drivable car ("Car") stand inactive beside
// it; switch one on (and the player off) to try it.
class Sandbox {
public:
    static void Build(Scene& scene);
};
