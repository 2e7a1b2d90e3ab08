#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/device/DataRoot.h"

// One help step: its hint, shown while `screen` (an object's name) is up, or always when
// empty; else the first of `otherwise` whose screen is up.
struct TutorialHand {
    TutorialHand() = default;
    TutorialHand(std::string hint) : text(std::move(hint)) {}

    std::string text;
    glm::vec2 anchor{0.5f, 0.0f};
    glm::vec2 position{0.0f, 220.0f};
    std::string screen;
    std::vector<TutorialHand> otherwise;
};

// Hands, the first instruction and marker spacing, read from data/hud_tutorial.json.
struct TutorialSettings {
    std::vector<TutorialHand> hands;
    // Shown on the instruction bar when a tutorial run opens; empty shows nothing.
    std::string startNotification;
    float markerSpacing = 1.5f;

    // A missing or broken file is logged and gives the built-in values.
    static TutorialSettings Load(const std::string& path = rs::DataRoot::File("hud_tutorial.json").string());
    static TutorialSettings Defaults();
};
