#pragma once
#include <map>
#include <string>

#include "platform/device/DataRoot.h"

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
