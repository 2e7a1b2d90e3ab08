#pragma once
// The station's pause menu on its own canvas above the HUD and its dialogs (ads stay above
// it), and the small pause button a touch player presses. The menu registers with `panels`,
// so Escape and the gamepad's B close it as Resume does, and Escape with nothing else open
// brings it up.
#include "core/Game.h"

class PauseMenu;
namespace rs {
class FirstPersonPlayer;
class PanelStack;
}  // namespace rs

struct PauseMenuScreen {
    PauseMenu* menu = nullptr;
    GameObject* pauseButton = nullptr;  // "Pause", on `hud`
};

PauseMenuScreen BuildPauseMenu(rs::PanelStack& panels, rs::FirstPersonPlayer& player, GameObject& hud);
