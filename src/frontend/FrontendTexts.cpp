/*
 * Builds a flat table of dotted keys from the JSON inside the game, then lets a second JSON
 * document replace values in it. The constructor fills the table, and Load and FromJson both start
 * from that and pass their parsed root to Overlay. Overlay walks the table's keys, not the
 * document's, so a key unknown to the built-in copy is ignored and the set of keys stays fixed.
 */
#include "frontend/FrontendTexts.h"

#include <nlohmann/json.hpp>

#include "platform/device/DataRoot.h"
#include "platform/device/SettingsReader.h"
#include "platform/device/ShippedData.h"
#include "platform/engine/Log.h"

using rs::Log;

namespace {

// Every text of `node` under its dotted key ("menu.play"); lists are not texts.
void Flatten(const nlohmann::json& node, const std::string& prefix, std::map<std::string, std::string>& out) {
    for (auto& [key, value] : node.items()) {
        // A top-level key stands alone; "play" inside "menu" becomes "menu.play".
        const std::string name = prefix.empty() ? key : prefix + "." + key;
        if (value.is_object()) Flatten(value, name, out);
        else if (value.is_string()) out[name] = value.get<std::string>();
    }
}

}  // namespace

FrontendTexts::FrontendTexts() {
    // With exceptions off, a failed parse gives a discarded value, which is not an object, so the
    // table stays empty.
    const auto shipped = nlohmann::json::parse(rs::ShippedFile("frontend.json"), nullptr, /*allow_exceptions=*/false);
    if (!shipped.is_object()) return;
    Flatten(shipped, "", texts_);
    if (const auto* tips = rs::SettingsReader::FindIn(shipped, "loading.tips"); tips && tips->is_array())
        for (const auto& tip : *tips)
            if (tip.is_string()) tips_.push_back(tip.get<std::string>());
}

std::filesystem::path FrontendTexts::DefaultPath() { return rs::DataRoot::File("frontend.json"); }

FrontendTexts FrontendTexts::Load(const std::filesystem::path& path) {
    FrontendTexts texts;
    const rs::SettingsReader file(path, "front-end texts", "frontend.json");
    if (file.loaded()) texts.Overlay(file.root(), path.string());
    return texts;
}

FrontendTexts FrontendTexts::FromJson(const std::string& text, const std::string& source) {
    FrontendTexts texts;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        Log::Warning("Front-end texts: {} is not a JSON object; using the built-in texts", source);
    else
        texts.Overlay(root, source);
    return texts;
}

void FrontendTexts::Overlay(const nlohmann::json& root, const std::string& source) {
    for (auto& [key, value] : texts_) {
        const nlohmann::json* node = rs::SettingsReader::FindIn(root, key);
        // A key the document leaves out keeps its text without a warning.
        if (!node) continue;
        if (node->is_string())
            value = node->get<std::string>();
        else
            Log::Warning("Front-end texts: '{}' in {} is not a text; keeping \"{}\"", key, source, value);
    }
    if (const nlohmann::json* tips = rs::SettingsReader::FindIn(root, "loading.tips")) {
        std::vector<std::string> read;
        // The tips are replaced whole or not at all: for ["a", 3] the 3 clears the flag and the
        // earlier tips stay. An empty list is refused too.
        bool good = tips->is_array() && !tips->empty();
        for (const auto& tip : good ? *tips : nlohmann::json::array()) {
            if (!tip.is_string()) good = false;
            else read.push_back(tip.get<std::string>());
        }
        if (good) tips_ = std::move(read);
        else Log::Warning("Front-end texts: 'loading.tips' in {} is not a list of texts; keeping the built-in tips", source);
    }
}

std::string FrontendTexts::Get(const std::string& key) const {
    if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    Log::Warning("Front-end texts: no text called '{}'", key);
    return key;
}
