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
#include <map>
#include <string>

#include "core/Game.h"
#include "platform/device/DataRoot.h"

class UI_Manager;

// Texts and self-closing times the scene sets, read from data/hud.json.
struct StationHudSettings {
    std::map<std::string, std::string> texts;
    std::map<std::string, int> selfClosingSeconds;

    // The text under `key`, or the key itself when the file does not have it.
    std::string Text(const std::string& key) const;
    int Seconds(const std::string& key, int fallback) const;

    // A missing or broken file is logged and gives the built-in values.
    static StationHudSettings Load(const std::string& path = rs::DataRoot::File("hud.json").string());
    static StationHudSettings Defaults();
};

// Builds the HUD in the active scene; call inside the scene's build.
UI_Manager* BuildStationHud(const StationHudSettings& settings = StationHudSettings::Load());
