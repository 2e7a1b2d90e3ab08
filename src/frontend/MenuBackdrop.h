#pragma once
// The station at golden hour behind the title, menu and loading screens: a low-poly
// forecourt with its canopy and pumps, the mart, the car wash, a car at the pump, the road
// and hills, seen by a camera that slowly circles it.
#include "core/Game.h"

class MenuBackdrop {
public:
    // Builds "Backdrop" and "MenuCamera" in the active scene; `angle` is where the camera
    // starts on its circle and `distance` how far out it flies, so each screen opens on its
    // own view.
    static GameObject& Build(float angle, float distance = 30.0f);
};
