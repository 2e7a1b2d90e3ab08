#include "frontend/FrontendTexts.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "platform/device/SettingsReader.h"
#include "platform/engine/Log.h"

#ifndef ROADSIDE_DATA_DIR
#define ROADSIDE_DATA_DIR "data"
#endif

FrontendTexts::FrontendTexts()
    : texts_{
          {"title", "ROADSIDE"},
          {"tagline", "Fuel  \u2022  Mart  \u2022  Car Wash"},
          {"start.loading", "Opening the station\u2026"},
          {"start.credit", "Roadside Studio"},
          {"menu.play", "PLAY"},
          {"menu.settings", "SETTINGS"},
          {"menu.rateUs", "RATE US"},
          {"menu.moreGames", "MORE GAMES"},
          {"menu.privacy", "PRIVACY"},
          {"menu.exit", "EXIT"},
          {"menu.hint", ""},
          {"menu.watchVideo", "WATCH VIDEO"},
          {"settings.title", "SETTINGS"},
          {"settings.sound", "Sound"},
          {"settings.music", "Music"},
          {"settings.on", "ON"},
          {"settings.off", "OFF"},
          {"settings.close", "DONE"},
          {"settings.graphics", "Graphics quality"},
          {"settings.low", "LOW"},
          {"settings.medium", "MEDIUM"},
          {"settings.high", "HIGH"},
          {"exit.title", "LEAVING ALREADY?"},
          {"exit.message", "Your progress is saved."},
          {"exit.yes", "EXIT"},
          {"exit.no", "STAY"},
          {"rateUs.title", "ENJOYING ROADSIDE?"},
          {"rateUs.message", "Please rate us on the store."},
          {"rateUs.yes", "RATE NOW"},
          {"rateUs.no", "LATER"},
          {"loading.toGamePlay", "Loading\u2026"},
          {"loading.toMainMenu", "Loading\u2026"},
      } {}

std::filesystem::path FrontendTexts::DefaultPath() { return std::filesystem::path(ROADSIDE_DATA_DIR) / "frontend.json"; }

FrontendTexts FrontendTexts::Load(const std::filesystem::path& path) {
    FrontendTexts texts;
    std::string text, why;
    if (!rs::ReadSettingsText(path, text, why)) {
        Log::Warning("Front-end texts: cannot read {} ({}); using the built-in texts", path.string(), why);
        return texts;
    }
    texts.Overlay(text, path.string());
    return texts;
}

FrontendTexts FrontendTexts::FromJson(const std::string& text, const std::string& source) {
    FrontendTexts texts;
    texts.Overlay(text, source);
    return texts;
}

void FrontendTexts::Overlay(const std::string& text, const std::string& source) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warning("Front-end texts: {} is not a JSON object; using the built-in texts", source);
        return;
    }
    for (auto& [key, value] : texts_) {
        const nlohmann::json* node = &root;
        std::stringstream parts(key);
        for (std::string part; node && std::getline(parts, part, '.');) {
            auto it = node->find(part);
            node = (node->is_object() && it != node->end()) ? &*it : nullptr;
        }
        if (!node) continue;
        if (node->is_string())
            value = node->get<std::string>();
        else
            Log::Warning("Front-end texts: '{}' in {} is not a text; keeping \"{}\"", key, source, value);
    }
    if (auto loading = root.find("loading"); loading != root.end() && loading->is_object()) {
        if (auto tips = loading->find("tips"); tips != loading->end()) {
            if (!tips->is_array()) {
                Log::Warning("Front-end texts: 'loading.tips' in {} is not a list", source);
                return;
            }
            for (const auto& tip : *tips)
                if (tip.is_string()) tips_.push_back(tip.get<std::string>());
        }
    }
}

std::string FrontendTexts::Get(const std::string& key) const {
    if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    Log::Warning("Front-end texts: no text called '{}'", key);
    return key;
}
