#pragma once
// The mini-mart of the GamePlay scene: the shop front with windows and a sliding door, tiled
// floor on the navmesh, shelves and a fridge carrying every sale item's packs (hidden until
// stocked), the counter with its till, computer and sale objects, posters and lights, the
// customers' spots and their manager. South of the canopy, door toward the pump; the player
// serves from behind the counter on the east side.
#include <string>
#include <vector>

#include "core/Game.h"
#include "scenes/MartSettings.h"

class ItemData;
class UI_Manager;

struct MartScene {
    GameObject* computer = nullptr;          // carries the computer's interactable
    std::vector<ItemData*> items;            // in menu order; entry k has itemIndex k
    std::vector<glm::vec3> marketRoute;      // from the player's start to behind the counter
    std::vector<glm::vec3> gasStationRoute;  // from behind the counter to the pump
};

// `player` opens the door; `computerLabel` is the text under the reticle on the computer.
MartScene BuildMartScene(const MartSettings& settings, GameObject& player, const std::string& computerLabel);
