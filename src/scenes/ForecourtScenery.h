#pragma once
// The station's look outside the mart: the ground, road and forecourt with their painted
// surfaces, the canopy, the pump's housing, kerbs, bollards, the price totem, lamps, bins, the
// air/water stand, road signs, the fence, trees, hedges and the hills on the horizon. Only the
// ground, the pillars and the pump keep colliders (the ones the station always had); the rest is
// looks, clear of the car paths, the mart door and the car-wash plot east of the forecourt.
#include <string>

#include "core/Game.h"

class ForecourtScenery {
public:
    // The sun (with its shadow map over the play area), ground, road, forecourt, canopy,
    // street furniture and horizon.
    static void Build();
    // The pump's island, cabinet, head, screen (litres and price while filling) and holster,
    // under `pump`; the nozzle rests on the holster at `rest` (world).
    static void PumpHousing(GameObject& pump, glm::vec3 rest);
    // The hose model that hangs from the pump to the resting nozzle (shown only while the
    // nozzle rests), under `pump` (placed at the origin).
    static GameObject* Hose(const std::string& name, GameObject& pump, glm::vec3 rest);
};
