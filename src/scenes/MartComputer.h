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

// Call after the station HUD and the mart are built.
ItemsList* BuildMartComputer(UI_Manager& hud, const MartSettings& settings, const std::vector<ItemData*>& items);
