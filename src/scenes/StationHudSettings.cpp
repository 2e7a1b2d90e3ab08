/*
 * Turns a settings file into two lookup maps and answers queries on them. The built-in defaults
 * and a load share Overlay, which writes entries one at a time over what the struct already holds,
 * so a partial or partly wrong file changes just the entries it states correctly. Lookups cannot
 * fail: a text falls back to its key, a time to the caller's value.
 */
#include "scenes/StationHudSettings.h"

#include <nlohmann/json.hpp>

#include "platform/device/SettingsReader.h"
#include "platform/engine/Log.h"

using rs::Log;

std::string StationHudSettings::Text(const std::string& key) const {
    auto it = texts.find(key);
    return it == texts.end() ? key : it->second;
}

int StationHudSettings::Seconds(const std::string& key, int fallback) const {
    auto it = selfClosingSeconds.find(key);
    // A stored 0 is returned as it is; the fallback serves an absent key alone.
    return it == selfClosingSeconds.end() ? fallback : it->second;
}

namespace {

void Overlay(const nlohmann::json& root, StationHudSettings& s) {
    if (auto t = root.find("texts"); t != root.end() && t->is_object()) {
        for (auto& [key, value] : t->items()) {
            if (value.is_string())
                s.texts[key] = value.get<std::string>();
            else
                Log::Warning("HUD settings: texts.{} is not a string; kept \"{}\"", key, s.Text(key));
        }
    }
    if (auto t = root.find("selfClosingSeconds"); t != root.end() && t->is_object()) {
        for (auto& [key, value] : t->items()) {
            // The range check comes before the narrowing cast, so the value always fits an int.
            if (auto seconds = rs::SettingsReader::Whole(value, 0, 3600))
                s.selfClosingSeconds[key] = static_cast<int>(*seconds);
            else
                Log::Warning("HUD settings: selfClosingSeconds.{} is not a whole number of seconds from 0 to 3600; kept {}",
                             key, s.selfClosingSeconds.count(key) ? std::to_string(s.selfClosingSeconds[key]) : "the default");
        }
    }
}

}  // namespace

StationHudSettings StationHudSettings::Defaults() { return rs::ShippedSettings<StationHudSettings>("hud.json", Overlay); }

StationHudSettings StationHudSettings::Load(const std::string& path) {
    return rs::LoadSettings<StationHudSettings>("hud.json", path, "HUD settings", Overlay);
}
