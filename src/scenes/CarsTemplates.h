#pragma once
// The car templates of the forecourt: one per design, each a different body shape and colour
// with four wheels, a tank cover that opens on "Open", the tank place and the nozzle place, a
// patience gauge above the roof and angry faces, and a collider tagged "Car" on layer 13 that
// the queueing ray looks for. The path mover's end-of-path event is bound to the car's
// CarReadyForFuel and OnPathComplete.
#include "core/Game.h"
#include "platform/engine/Template.h"
#include "scenes/GamePlaySettings.h"

class CarsTemplates {
public:
    static constexpr int kCarLayer = 13;
    static constexpr float kStartSpeed = 3.0f;

    static Template Make(const CarDesign& design);
    // `variant` counts the template's copies: every third keeps the design's colour, the
    // others take one of the fleet's.
    static void Build(GameObject& root, const CarDesign& design, int variant = 0);
    // The fuel tanker's truck body (cab, chassis, tank, six wheels) under `truck`.
    static void TankerBody(GameObject& truck);
};
