#pragma once
// The mart's screens on the station computer: the Market and Car Wash buttons of the main
// screen, the market menu (a scrolling grid of entries with lock overlays and picked markers),
// the order summary (rows with + and −, charges and totals, Pay), the car-wash screen's
// buttons, the refusal on the item-not-available panel, and a way back from every screen.
#include <vector>

#include "core/Game.h"
#include "scenes/MartSettings.h"

class ItemData;
class ItemsList;
class UI_Manager;
namespace rs {
class PanelStack;
}

// Call after the station HUD and the mart are built. The computer and each of its screens
// join `panels`, so Escape / pad B goes back a screen and frees the cursor while one is up.
ItemsList* BuildMartComputer(UI_Manager& hud, const MartSettings& settings, const std::vector<ItemData*>& items,
                             rs::PanelStack* panels);
