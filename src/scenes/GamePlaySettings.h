#pragma once
// The values the GamePlay scene leaves to configuration, read from data/forecourt.json when
// the scene is built: wave size, car designs with their demand lists, the station tank's
// capacity, the fuel panel's preset amounts and the interaction labels.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/device/DataRoot.h"

struct CarDesign {
    std::string name;   // the template's name, so copies are "Sedan", "Sedan (1)", ...
    std::string shape;  // "hatchback", "sedan" or "pickup"
    glm::vec3 colour{0.8f};
    std::vector<float> fuelDemand;  // whole litres
};

struct GamePlaySettings {
    int MaxCarsToSpawn = 3;
    float TotalCapacity = 500.0f;
    std::vector<int> presetAmounts{50, 100, 200, 300};
    float interactionReach = 3.0f;
    std::vector<CarDesign> cars;
    std::map<std::string, std::string> texts;

    // The text under `key`, or the key itself.
    std::string Text(const std::string& key) const;

    // A missing or broken file, or a bad entry, is logged and the built-in value kept.
    static GamePlaySettings Load(const std::string& path = rs::DataRoot::File("forecourt.json").string());
    static GamePlaySettings Defaults();
};
