#pragma once
// The station's heads-up display, built as one screen canvas: counters, gains, notification
// bar, objective, the panels and dialogs the gameplay shows, the computer's screens and the
// rate-us dialog template. Every object a UI_Manager or InventoryManager field refers to is
// named after the field; other buttons after the operation they call (close buttons "Hide").
//
// Containers that other parts of the game fill are built empty and hidden: the fill panel
// (CarFuelManagerPanel), the fuel-stock screen (ComputerScreen/FuelSupplyMenu), the market and
// order screens (MarketMenu, itemsMenu), the washing controls (PowerWashUI), the on-screen
// controls (PlayerControls) and the interaction kit's elements (ZELL_UI). The ScoreManager sits
// on the HUD's root object; the InventoryManager on its own always-active child of it.
#include "core/Game.h"
#include "scenes/StationHudSettings.h"

class UI_Manager;

// Builds the HUD in the active scene; call inside the scene's build.
UI_Manager* BuildStationHud(const StationHudSettings& settings = StationHudSettings::Load());
