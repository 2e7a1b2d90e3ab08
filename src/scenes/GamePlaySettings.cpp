#include "scenes/GamePlaySettings.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/SettingsFile.h"

#include "platform/engine/Log.h"

using nlohmann::json;

std::string GamePlaySettings::Text(const std::string& key) const {
    auto it = texts.find(key);
    return it == texts.end() ? key : it->second;
}

GamePlaySettings GamePlaySettings::Defaults() {
    GamePlaySettings s;
    s.cars = {
        {"Hatchback", "hatchback", {0.82f, 0.16f, 0.13f}, {5, 8, 10, 12}},
        {"Sedan", "sedan", {0.16f, 0.36f, 0.78f}, {10, 15, 20}},
        {"Pickup", "pickup", {0.93f, 0.72f, 0.12f}, {15, 20, 25, 30}},
    };
    s.texts = {{"GasNozzle", "Pick up the Gas Nozzle"},
               {"FuelTank", "Put the Gas Nozzle in the Tank"},
               {"GasNozzlePutBack", "Put back the Gas Nozzle"},
               {"Computer", "Use the Computer"}};
    return s;
}

namespace {

// A demand the gauge could never meet (not a whole, positive number of litres) is dropped.
std::vector<float> Demands(const json& list, const std::string& car) {
    std::vector<float> out;
    for (const json& v : list) {
        if (v.is_number() && v.get<double>() > 0.0 && std::floor(v.get<double>()) == v.get<double>())
            out.push_back(v.get<float>());
        else
            rs::Log::Warning("GamePlay settings: car '{}' has a demand {} that is not a whole number of litres; ignored",
                             car, v.dump());
    }
    return out;
}

std::optional<CarDesign> Car(const json& c) {
    if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) {
        rs::Log::Warning("GamePlay settings: a car without a name; ignored");
        return std::nullopt;
    }
    CarDesign d;
    d.name = c["name"].get<std::string>();
    d.shape = c.value("shape", std::string("sedan"));
    if (d.shape != "hatchback" && d.shape != "sedan" && d.shape != "pickup") {
        rs::Log::Warning("GamePlay settings: car '{}' has an unknown shape '{}'; drawn as a sedan", d.name, d.shape);
        d.shape = "sedan";
    }
    if (auto col = c.find("colour"); col != c.end() && col->is_array() && col->size() == 3 && (*col)[0].is_number() &&
                                     (*col)[1].is_number() && (*col)[2].is_number())
        d.colour = {(*col)[0].get<float>(), (*col)[1].get<float>(), (*col)[2].get<float>()};
    if (auto list = c.find("fuelDemand"); list != c.end() && list->is_array()) d.fuelDemand = Demands(*list, d.name);
    if (d.fuelDemand.empty()) {
        rs::Log::Warning("GamePlay settings: car '{}' has no usable demand; ignored", d.name);
        return std::nullopt;
    }
    return d;
}

}  // namespace

GamePlaySettings GamePlaySettings::Load(const std::string& path) {
    GamePlaySettings s = Defaults();
    const std::optional<nlohmann::json> file = ReadSettingsObject(path, "GamePlay settings", "values");
    if (!file) return s;
    const nlohmann::json& root = *file;
    if (auto v = root.find("MaxCarsToSpawn"); v != root.end()) {
        if (v->is_number_integer() && v->get<int>() >= 1 && v->get<int>() <= 3)
            s.MaxCarsToSpawn = v->get<int>();
        else
            rs::Log::Warning("GamePlay settings: MaxCarsToSpawn must be 1 to 3 (the spawn places); kept {}", s.MaxCarsToSpawn);
    }
    if (auto v = root.find("TotalCapacity"); v != root.end()) {
        if (v->is_number() && v->get<double>() > 0.0)
            s.TotalCapacity = v->get<float>();
        else
            rs::Log::Warning("GamePlay settings: TotalCapacity must be a positive number; kept {}", s.TotalCapacity);
    }
    if (auto v = root.find("presetAmounts"); v != root.end() && v->is_array()) {
        std::vector<int> presets;
        for (const json& p : *v)
            if (p.is_number_integer() && p.get<int>() > 0) presets.push_back(p.get<int>());
        if (presets.size() == v->size() && !presets.empty())
            s.presetAmounts = presets;
        else
            rs::Log::Warning("GamePlay settings: presetAmounts must be positive whole litres; kept the built-in ones");
    }
    if (auto v = root.find("interactionReach"); v != root.end() && v->is_number() && v->get<double>() > 0.0)
        s.interactionReach = v->get<float>();
    if (auto v = root.find("cars"); v != root.end() && v->is_array()) {
        std::vector<CarDesign> cars;
        for (const json& c : *v)
            if (auto d = Car(c)) cars.push_back(*d);
        if (!cars.empty())
            s.cars = cars;
        else
            rs::Log::Warning("GamePlay settings: no usable car in '{}'; using the built-in cars", path);
    }
    if (auto t = root.find("texts"); t != root.end() && t->is_object())
        for (auto& [key, value] : t->items())
            if (value.is_string()) s.texts[key] = value.get<std::string>();
    return s;
}
