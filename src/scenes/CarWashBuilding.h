#pragma once
// The car wash beside the forecourt: the wash building (shown once the business is owned)
// with its shutter, bay, gun stand, put-back zone and building volume; the wash-bay manager
// with its customer cars and paths; the power-washer player with two gun rigs, the jet and
// the twelve splash systems; and the washing HUD inside the station HUD's PowerWashUI.
#include <string>

#include "core/Game.h"

class UI_Manager;
namespace rs {
class PanelStack;
}

// Builds it in the open scene; `player` is the first-person player ("Player"), `panels` the
// scene's closable panels (the washing pause panel joins them).
void BuildCarWash(UI_Manager& hud, GameObject& player, rs::PanelStack* panels);

class PlayerInfo;
// One gun rig under a washer's camera: the lance, its nozzle (turned by the rotate button)
// with the jet inside, the three splash sensors and the twelve splash systems.
PlayerInfo* BuildRig(const std::string& name, GameObject* camera, glm::vec3 colour, float jetSpeed, float brushRadius);
