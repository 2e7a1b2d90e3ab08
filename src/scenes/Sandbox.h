#pragma once
#include "core/Game.h"

// A walking ground for trying the player controls: a floor with walls, a low and a high
// step, a ramp and a door that opens when the player walks into its doorway. The player is
// the keyboard walker with mouse look.
class Sandbox {
public:
    static void Build(Scene& scene);
};
