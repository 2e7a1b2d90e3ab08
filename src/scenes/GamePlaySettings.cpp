/*
 * Reads the forecourt settings from JSON and lets a value through only after a check. Defaults and
 * Load hand parsed roots to Overlay, which writes the accepted fields onto the settings object it
 * receives, so a later root overrides an earlier one field by field. Overlay passes each entry of
 * the car list to Car, and Car filters the fuel demands through Demands. Rejected numbers and cars
 * are logged as warnings and the rest of the root is still read.
 */
#include "scenes/GamePlaySettings.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/device/SettingsReader.h"

#include "platform/engine/Log.h"

using nlohmann::json;

// An unknown key comes back as itself, so a label without an entry shows its key on screen instead
// of nothing.
std::string GamePlaySettings::Text(const std::string& key) const {
    auto it = texts.find(key);
    return it == texts.end() ? key : it->second;
}

namespace {

// Beyond any tank a car has, and small enough that its price (5 coins a litre) fits an int.
constexpr long long kMaxDemandLitres = 10000;
constexpr double kMaxCapacityLitres = 100000.0;
constexpr double kMaxReachMetres = 100.0;

// A demand the gauge could never meet (not a whole number of litres from 1 up) is dropped.
std::vector<float> Demands(const json& list, const std::string& car) {
    // Entries are judged one by one: [20, 0, 35.5] yields just 20 and logs two warnings. The
    // result may be empty, which Car checks for.
    std::vector<float> out;
    for (const json& v : list) {
        if (auto litres = rs::SettingsReader::Whole(v, 1, kMaxDemandLitres))
            out.push_back(static_cast<float>(*litres));
        else
            rs::Log::Warning("GamePlay settings: car '{}' has a demand {} that is not a whole number of litres from 1 to {}; ignored",
                             car, v.dump(), kMaxDemandLitres);
    }
    return out;
}

// An empty result tells Overlay to leave the car out. A name and at least one usable demand are
// required; an unknown shape or a bad colour only falls back.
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
    if (auto col = c.find("colour"); col != c.end()) {
        // A list of the wrong length leaves all three channels unset, so it ends in the same
        // warning as a channel out of range. The colour is replaced whole or not at all.
        std::optional<double> rgb[3];
        if (col->is_array() && col->size() == 3)
            for (int i = 0; i < 3; ++i) rgb[i] = rs::SettingsReader::Number((*col)[i], 0.0, 1.0);
        if (rgb[0] && rgb[1] && rgb[2])
            d.colour = {static_cast<float>(*rgb[0]), static_cast<float>(*rgb[1]), static_cast<float>(*rgb[2])};
        else
            rs::Log::Warning("GamePlay settings: car '{}' colour must be [r, g, b] from 0 to 1; kept the built-in colour", d.name);
    }
    if (auto list = c.find("fuelDemand"); list != c.end() && list->is_array()) d.fuelDemand = Demands(*list, d.name);
    if (d.fuelDemand.empty()) {
        rs::Log::Warning("GamePlay settings: car '{}' has no usable demand; ignored", d.name);
        return std::nullopt;
    }
    return d;
}

// The fields `root` has, each checked, onto `s`; a bad one keeps what `s` held.
void Overlay(const json& root, GamePlaySettings& s, const std::string& path) {
    if (auto v = root.find("MaxCarsToSpawn"); v != root.end()) {
        // The upper bound equals the number of spawn places BuildRoads creates, so the two must
        // change together.
        if (auto n = rs::SettingsReader::Whole(*v, 1, 3))
            s.MaxCarsToSpawn = static_cast<int>(*n);
        else
            rs::Log::Warning("GamePlay settings: MaxCarsToSpawn must be 1 to 3 (the spawn places); kept {}", s.MaxCarsToSpawn);
    }
    if (auto v = root.find("TotalCapacity"); v != root.end()) {
        if (auto litres = rs::SettingsReader::Number(*v, 1.0, kMaxCapacityLitres))
            s.TotalCapacity = static_cast<float>(*litres);
        else
            rs::Log::Warning("GamePlay settings: TotalCapacity must be from 1 to {} litres; kept {}", kMaxCapacityLitres,
                             s.TotalCapacity);
    }
    if (auto v = root.find("presetAmounts"); v != root.end()) {
        std::vector<int> presets;
        if (v->is_array())
            for (const json& p : *v)
                if (auto litres = rs::SettingsReader::Whole(p, 1, static_cast<long long>(kMaxCapacityLitres)))
                    presets.push_back(static_cast<int>(*litres));
        // All or nothing: for [50, 0, 100] two of three entries pass, the sizes differ, and the
        // earlier presets stay. An empty list is refused too.
        if (v->is_array() && presets.size() == v->size() && !presets.empty())
            s.presetAmounts = presets;
        else
            rs::Log::Warning("GamePlay settings: presetAmounts must be whole litres from 1 to {}; kept the built-in ones",
                             kMaxCapacityLitres);
    }
    if (auto v = root.find("interactionReach"); v != root.end()) {
        if (auto metres = rs::SettingsReader::Number(*v, 0.1, kMaxReachMetres))
            s.interactionReach = static_cast<float>(*metres);
        else
            rs::Log::Warning("GamePlay settings: interactionReach must be from 0.1 to {} metres; kept {}", kMaxReachMetres,
                             s.interactionReach);
    }
    if (auto v = root.find("cars"); v != root.end() && v->is_array()) {
        std::vector<CarDesign> cars;
        for (const json& c : *v)
            if (auto d = Car(c)) cars.push_back(*d);
        // One usable car is enough to replace the whole earlier list; cars are not merged by name.
        if (!cars.empty())
            s.cars = cars;
        else
            rs::Log::Warning("GamePlay settings: no usable car in '{}'; using the built-in cars", path);
    }
    // Texts merge key by key, so a root can reword one label and keep the others.
    if (auto t = root.find("texts"); t != root.end() && t->is_object())
        for (auto& [key, value] : t->items())
            if (value.is_string()) s.texts[key] = value.get<std::string>();
}

}  // namespace

GamePlaySettings GamePlaySettings::Defaults() {
    return rs::ShippedSettings<GamePlaySettings>("forecourt.json", [](const json& root, GamePlaySettings& s) {
        Overlay(root, s, "the built-in forecourt.json");
    });
}

GamePlaySettings GamePlaySettings::Load(const std::string& path) {
    bool builtIn = true;  // the first overlay is the built-in copy, the second the file
    return rs::LoadSettings<GamePlaySettings>("forecourt.json", path, "GamePlay settings", [&](const json& root, GamePlaySettings& s) {
        // The label serves only the warning about unusable cars. The lambda holds references to
        // builtIn and path, so it must not outlive this call.
        Overlay(root, s, builtIn ? "the built-in forecourt.json" : path);
        builtIn = false;
    });
}
