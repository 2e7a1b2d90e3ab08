#pragma once
// The station at golden hour behind the title, menu and loading screens: a low-poly
// forecourt with its canopy and pumps, the mart, the car wash, a car at the pump, the road
// and hills, seen by a camera that slowly circles it.
#include "core/Game.h"

class MenuBackdrop {
public:
    // Where the camera starts, so each screen opens on its own view.
    struct View {
        float angle = 0.0f;       // on its circle, degrees
        float distance = 30.0f;   // from the station
        float yawOffset = 0.0f;   // turns the view left: the station sits right of a menu column
        float lookHeight = 2.0f;  // higher looks over the station: it sits lower, under a title
    };
    // Builds "Backdrop" and "MenuCamera" in the active scene.
    static GameObject& Build(const View& view);
};
