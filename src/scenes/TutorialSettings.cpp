/*
 * Reads the tutorial's hints, opening instruction and marker spacing from JSON. Load and Defaults
 * both pass Overlay to the shared settings helpers, and Overlay writes the well-formed keys over
 * the values already in the struct. Its three keys are judged separately, so a bad one is logged
 * and leaves its own value as it was. ReadHand and ReadVec2 log nothing themselves: they return
 * false, and Overlay turns that into one warning for the whole list.
 */
#include "scenes/TutorialSettings.h"

#include <nlohmann/json.hpp>

#include "platform/device/SettingsReader.h"
#include "platform/engine/Log.h"

using rs::Log;

namespace {

// Anchors are 0..1; positions are canvas units, far larger than any screen is not useful.
bool ReadVec2(const nlohmann::json& node, glm::vec2& out, double lo, double hi) {
    if (!node.is_array() || node.size() != 2) return false;
    const auto x = rs::SettingsReader::Number(node[0], lo, hi), y = rs::SettingsReader::Number(node[1], lo, hi);
    if (!x || !y) return false;
    out = {static_cast<float>(*x), static_cast<float>(*y)};
    return true;
}

// {text, anchor, position, screen, otherwise: [hands]}; `depth` limits the nesting.
bool ReadHand(const nlohmann::json& h, TutorialHand& hand, int depth) {
    // "text" is the one required key; the others keep the TutorialHand defaults when absent. A
    // false return can leave `hand` half filled, so the caller has to drop it.
    if (!h.is_object() || !h.contains("text") || !h["text"].is_string()) return false;
    hand.text = h["text"].get<std::string>();
    if (h.contains("anchor") && !ReadVec2(h["anchor"], hand.anchor, 0.0, 1.0)) return false;
    if (h.contains("position") && !ReadVec2(h["position"], hand.position, -10000.0, 10000.0)) return false;
    if (h.contains("screen")) {
        if (!h["screen"].is_string()) return false;
        hand.screen = h["screen"].get<std::string>();
    }
    if (h.contains("otherwise")) {
        // Overlay starts with depth 1, so a listed hand may carry "otherwise", but its entries are
        // read with depth 0 and fail if they have that key too, even with an empty list.
        if (depth <= 0 || !h["otherwise"].is_array()) return false;
        for (const auto& o : h["otherwise"]) {
            TutorialHand other;
            if (!ReadHand(o, other, depth - 1)) return false;
            hand.otherwise.push_back(other);
        }
    }
    return true;
}

void Overlay(const nlohmann::json& root, TutorialSettings& s) {
    if (auto hands = root.find("hands"); hands != root.end()) {
        std::vector<TutorialHand> read;
        bool good = hands->is_array() && !hands->empty();
        // A value that is no list, or an empty one, is swapped for an empty array, so the loop is
        // skipped and the warning below follows.
        for (const auto& h : good ? *hands : nlohmann::json::array()) {
            TutorialHand hand;
            if (!ReadHand(h, hand, 1)) {
                good = false;
                break;
            }
            read.push_back(hand);
        }
        // The tutorial needs at least one step: a bad list keeps the built-in one whole.
        if (good)
            s.hands = std::move(read);
        else
            Log::Warning("Tutorial settings: 'hands' must be a non-empty list of {{text, anchor, position, screen, otherwise}}; "
                         "using the built-in hands");
    }
    if (auto line = root.find("startNotification"); line != root.end()) {
        if (line->is_string())
            s.startNotification = line->get<std::string>();
        else
            Log::Warning("Tutorial settings: 'startNotification' must be a text; using \"{}\"", s.startNotification);
    }
    if (auto spacing = root.find("markerSpacing"); spacing != root.end()) {
        if (auto metres = rs::SettingsReader::Number(*spacing, 0.05, 100.0))
            s.markerSpacing = static_cast<float>(*metres);
        else
            Log::Warning("Tutorial settings: 'markerSpacing' must be from 0.05 to 100 metres; using {}", s.markerSpacing);
    }
}

}  // namespace

TutorialSettings TutorialSettings::Defaults() { return rs::ShippedSettings<TutorialSettings>("hud_tutorial.json", Overlay); }

TutorialSettings TutorialSettings::Load(const std::string& path) {
    return rs::LoadSettings<TutorialSettings>("hud_tutorial.json", path, "Tutorial settings", Overlay);
}
