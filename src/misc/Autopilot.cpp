#include "misc/Autopilot.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <set>
#include <vector>

#include <glm/geometric.hpp>

#include "forecourt/CarFuelDemand.h"
#include "forecourt/GasFillingController.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdRuntime.h"
#include "platform/automation/ControlSession.h"
#include "platform/automation/ObjectPath.h"
#include "platform/automation/PlatformCommands.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/interaction/InteractionManager.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

constexpr double kTick = 0.25;  // simulated seconds between the bot's decisions
constexpr float kLowFuel = 25.0f;
constexpr int kFuelOrderPrice = 145;  // the 100 L order

// Where the bot stands: beside the pump island facing the car's tank, and behind the mart
// counter at the computer; between them it keeps to the tutorial's guide path, pump first.
const glm::vec3 kPumpStand{1.0f, 0.0f, -6.4f};
const std::vector<glm::vec3> kPumpToComputer{{1.2f, 0.0f, -6.2f}, {1.5f, 0.0f, -1.0f}, {0.0f, 0.0f, 7.0f}, {0.0f, 0.0f, 10.2f},
                                             {2.6f, 0.0f, 14.9f}, {5.0f, 0.0f, 14.9f}, {5.4f, 0.0f, 13.4f}};

// The preferences whose committed values the crash campaign checks.
const char* const kWatchedKeys[] = {"TotalCoins", "TotalFuel", "XP"};

int CountObjects(const rs::Transform& t) {
    int n = 1;
    for (int i = 0; i < t.childCount(); ++i) n += CountObjects(*t.GetChild(i));
    return n;
}

// Every object alive in the open scenes, the surviving ones included: the soak watches it.
int LiveObjects(rs::Engine& engine) {
    int n = 0;
    for (rs::Scene* scene : {&engine.scenes().activeScene(), &engine.scenes().persistentScene()})
        for (const auto& root : scene->roots()) n += CountObjects(root->transform());
    return n;
}

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

bool Autopilot::Ledger::consistent() const {
    long long sum = 0;
    for (const auto& [source, coins] : coinsIn) sum += coins;
    for (const auto& [source, coins] : coinsOut) sum -= coins;
    return startCoins + sum == endCoins;
}

Autopilot::Json Autopilot::Ledger::ToJson() const {
    Json j;
    j["simulatedMinutes"] = simulatedSeconds / 60.0;
    j["cars"] = {{"served", carsServed}, {"lost", carsLost}};
    j["customers"] = {{"served", customersServed}, {"refused", customersRefused}};
    j["washes"] = {{"count", washes}, {"grades", washGrades}};
    j["coins"] = {{"start", startCoins}, {"end", endCoins}, {"in", coinsIn}, {"out", coinsOut}, {"consistent", consistent()}};
    j["xp"] = xp;
    j["level"] = level;
    j["fuel"] = fuel;
    j["fuelOrders"] = fuelOrders;
    j["ads"] = ads;
    j["walksCut"] = walksCut;
    j["rateUsDeclined"] = rateUsDeclined;
    j["liveObjects"] = liveObjects;
    return j;
}

Autopilot::Autopilot(rs::Engine& engine, std::filesystem::path acksFile) : engine_(engine) {
    rs::InstallPlatformCommands();
    session_ = std::make_unique<rs::ControlSession>(engine_);
    if (!acksFile.empty()) acks_.open(acksFile, std::ios::app);
    // Counts on from the saved game's last tick, so it never falls across runs on one save.
    tick_ = std::max(0, rs::PlayerPrefs::GetInt("AutopilotTick"));
}

Autopilot::~Autopilot() = default;

Autopilot::Json Autopilot::Send(const Json& request) {
    Json answer = session_->Execute(request);
    if (!answer.value("ok", false)) rs::Log::Info(std::string_view("autopilot: " + request.dump() + " -> " + answer.dump()));
    return answer;
}

bool Autopilot::Active(const std::string& path) {
    GameObject* o = rs::ObjectPath::Find(engine_, path);
    return o && o->activeInHierarchy();
}

void Autopilot::Advance(double seconds) {
    Send({{"cmd", "advance"}, {"seconds", seconds}});
    elapsed_ += seconds;
    HandleAds();
    CountCars();
    Observe("other");
    Acknowledge();
}

// Closes whatever ad covers the game, the way a player's tap on its close button does, and
// answers the consent form; counts each show by its format.
bool Autopilot::HandleAds() {
    auto* runtime = engine_.Get<rs::AdRuntime>();
    if (!runtime) return false;
    rs::AdOverlay& overlay = runtime->overlay();
    if (!overlay.coversGame()) {
        sawAd_ = false;
        return false;
    }
    if (overlay.showingConsentForm()) {
        Send({{"cmd", "click"}, {"path", "//ConsentAccept"}});
        return true;
    }
    if (const rs::FullScreenShow* show = overlay.current(); show && !sawAd_) {
        sawAd_ = true;
        ++ledger_.ads[show->format];
    }
    if (overlay.closeAvailable() && Active("//CloseAd")) Send({{"cmd", "click"}, {"path", "//CloseAd"}});
    return true;
}

// The station's message dialogs, each closed by its "OK" button.
bool Autopilot::CloseDialogs() {
    bool any = false;
    for (const char* dialog : {"NotEnoughGasScreen", "NoCoinsDialog", "congratulationsDialog", "ItemNotAvailablePanel"}) {
        const std::string path = std::string("//") + dialog;
        if (!Active(path)) continue;
        Send({{"cmd", "click"}, {"path", path + "/Hide"}});
        any = true;
    }
    // "Rate us" all but stops the game's time until it is answered; the bot asks to be left.
    if (Active("//RateUsNoPressed")) {
        Send({{"cmd", "click"}, {"path", "//RateUsNoPressed"}});
        ++ledger_.rateUsDeclined;
        any = true;
    }
    return any;
}

// Cars that left the forecourt without the bot being paid for them were lost.
void Autopilot::CountCars() {
    auto* forecourt = GasFillingController::instance.get();
    if (!forecourt) return;
    std::set<const GameObject*> now;
    for (const Ref<GameObject>& car : forecourt->CarsSpawned)
        if (car) now.insert(car.get());
    for (const GameObject* car : cars_)
        if (!now.count(car) && !paidCars_.erase(car)) ++ledger_.carsLost;
    cars_ = std::move(now);
}

// Attributes every change of "TotalCoins" since the last look to `source`.
void Autopilot::Observe(const std::string& source) {
    const int coins = rs::PlayerPrefs::GetInt("TotalCoins");
    const long long delta = static_cast<long long>(coins) - lastCoins_;
    if (delta > 0) ledger_.coinsIn[source] += delta;
    if (delta < 0) ledger_.coinsOut[source] -= delta;
    lastCoins_ = coins;
}

// Every set is committed before it returns, so a value read back from the store is one the
// store acknowledged; the crash campaign expects to find it (or a later one) after a kill.
void Autopilot::Acknowledge() {
    if (!acks_.is_open()) return;
    ++tick_;
    const int tick = static_cast<int>(tick_ & 0x7fffffff);
    if (rs::PlayerPrefs::Store().SetInt("AutopilotTick", tick)) acks_ << "AutopilotTick " << tick << "\n";
    for (const char* key : kWatchedKeys) {
        if (!rs::PlayerPrefs::HasKey(key)) continue;
        // As stored: a float's bit pattern, an int as itself.
        const long long value = std::string_view(key) == "TotalFuel"
                                    ? static_cast<long long>(std::bit_cast<std::uint32_t>(rs::PlayerPrefs::GetFloat(key)))
                                    : static_cast<long long>(rs::PlayerPrefs::GetInt(key));
        auto [it, fresh] = acked_.try_emplace(key, value);
        if (!fresh && it->second == value) continue;
        it->second = value;
        acks_ << key << " " << value << "\n";
    }
    acks_.flush();
}

void Autopilot::TurnToward(const glm::vec3& target) {
    GameObject* player = rs::ObjectPath::Find(engine_, "Player");
    if (!player) return;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p = player->transform().position();
        const glm::vec3 f = player->transform().forward();
        const glm::vec2 want = glm::vec2(target.x - p.x, target.z - p.z);
        if (glm::length(want) < 1e-3f) return;
        const float have = std::atan2(f.x, -f.z), goal = std::atan2(want.x, -want.y);
        float turn = glm::degrees(goal - have);
        while (turn > 180.0f) turn -= 360.0f;
        while (turn < -180.0f) turn += 360.0f;
        if (std::fabs(turn) < 1.5f) return;
        // A drag of one pixel turns about two degrees; the sign is learnt from the first turn.
        Send({{"cmd", "look"}, {"dx", lookSign_ * turn / 2.0f}, {"dy", 0.0}});
        Send({{"cmd", "step"}, {"frames", 1}});
        const glm::vec3 f2 = player->transform().forward();
        float after = glm::degrees(goal - std::atan2(f2.x, -f2.z));
        while (after > 180.0f) after -= 360.0f;
        while (after < -180.0f) after += 360.0f;
        if (std::fabs(after) > std::fabs(turn) + 0.5f) lookSign_ = -lookSign_;
    }
}

// Straight-line steering: face the target, hold forward, correct the heading as it goes. A
// walk that makes no progress ends with a teleport, counted in the ledger.
bool Autopilot::WalkTo(const glm::vec3& target, double limitSeconds) {
    GameObject* player = rs::ObjectPath::Find(engine_, "Player");
    if (!player) return false;
    double walked = 0.0;
    while (Flat(player->transform().position(), target) > 0.3f && walked < limitSeconds && elapsed_ < end_) {
        if (!Active("//PlayerControls")) break;
        TurnToward(target);
        const float d = Flat(player->transform().position(), target);
        Send({{"cmd", "input"}, {"axis", "Vertical"}, {"value", d < 1.0f ? 0.4 : 1.0}});
        Advance(0.1);
        walked += 0.1;
    }
    Send({{"cmd", "input"}, {"axis", "Vertical"}, {"value", 0.0}});
    Send({{"cmd", "step"}, {"frames", 1}});
    if (Flat(player->transform().position(), target) <= 0.45f) return true;
    if (!Active("//PlayerControls")) return false;
    ++ledger_.walksCut;
    const glm::vec3 at = player->transform().position();
    rs::Log::Info("autopilot: walk to ({:.1f}, {:.1f}) stuck at ({:.1f}, {:.1f}); placed there", target.x, target.z, at.x, at.z);
    Send({{"cmd", "teleport"}, {"path", "Player"}, {"to", {target.x, target.y, target.z}}});
    Send({{"cmd", "step"}, {"frames", 1}});
    return true;
}

void Autopilot::OrderFuel() {
    if (Active("//InProgressNotif") || Active("//oilTanker")) return;
    if (rs::PlayerPrefs::GetInt("TotalCoins") < kFuelOrderPrice) return;
    for (std::size_t i = 1; i < kPumpToComputer.size(); ++i) WalkTo(kPumpToComputer[i], 15.0);
    if (!Send({{"cmd", "interact"}, {"path", "//@ComputerScreenInteractable"}}).value("ok", false)) return;
    shortOfFuel_ = false;
    Send({{"cmd", "click"}, {"path", "//FuelButtonPressed"}});
    Send({{"cmd", "click"}, {"path", "//FuelSetButtonPressed (1)"}});
    Observe("other");
    Send({{"cmd", "click"}, {"path", "//RefillButton"}});
    Observe("fuel order");
    ++ledger_.fuelOrders;
    Send({{"cmd", "click"}, {"path", "//ComputerScreen/Hide"}});
    Advance(kTick);
    for (std::size_t i = kPumpToComputer.size() - 1; i-- > 0;) WalkTo(kPumpToComputer[i], 15.0);
    WalkTo(kPumpStand, 5.0);
}

// One car: nozzle in hand, wait for a car at the pump, use its tank, hold fill until paid.
void Autopilot::Fuel() {
    auto* zell = engine_.FindObjectOfType<rs::InteractionManager>(true);
    auto* forecourt = GasFillingController::instance.get();
    GameObject* player = rs::ObjectPath::Find(engine_, "Player");
    if (!zell || !player || !forecourt) {
        Advance(kTick);
        return;
    }
    if (Flat(player->transform().position(), kPumpStand) > 0.6f) {
        // From the mart side of the island (the start, or after a walk was cut short).
        if (player->transform().position().z > -1.0f) WalkTo(kPumpToComputer[1], 15.0);
        WalkTo(kPumpToComputer[0], 10.0);
        WalkTo(kPumpStand, 5.0);
    }
    if (!zell->heldObject) {
        Send({{"cmd", "interact"}, {"path", "//GasNozzle"}});
        Advance(kTick);
        return;
    }
    // The tanker's delivery takes the controls mid-fill and leaves the fill button dead after
    // it, so a car that arrives with the tanker on its way waits until the delivery is done.
    if (!Active("//FuelTankForCars_Interactable") || Active("//oilTanker")) {
        Advance(kTick);
        return;
    }
    if (!Send({{"cmd", "interact"}, {"path", "//FuelTankForCars_Interactable"}}).value("ok", false)) {
        Advance(kTick);
        return;
    }
    Observe("other");
    if (Active("//NotEnoughGasScreen")) {
        CloseDialogs();
        shortOfFuel_ = true;
        return;
    }
    Send({{"cmd", "step"}, {"frames", 2}});
    if (Active("//OnFillFuelButtonPressed")) HoldFill();
    Advance(kTick);
}

// Holds the fill button until the car pays (the needle has met its demand).
void Autopilot::HoldFill() {
    auto* forecourt = GasFillingController::instance.get();
    const GameObject* car = forecourt && forecourt->currentCarServing ? &forecourt->currentCarServing->gameObject() : nullptr;
    // Paid already: the panel is on its way out.
    if (!car || (forecourt->currentValue > 0 && forecourt->CurrentAngle == forecourt->FuelDemandNeedleAngle)) {
        Advance(kTick);
        return;
    }
    // The panel takes its first frame to come up; a press before that is not seen.
    Send({{"cmd", "step"}, {"frames", 2}});
    Send({{"cmd", "press"}, {"path", "//OnFillFuelButtonPressed"}});
    bool paid = false;
    int presses = 0;
    for (double t = 0.0; t < 30.0 && !paid && elapsed_ < end_ && presses < 8; t += kTick) {
        Send({{"cmd", "advance"}, {"seconds", kTick}});
        elapsed_ += kTick;
        paid = Active("//ItemSoldPanel");
        if (paid || HandleAds() || CloseDialogs()) continue;
        if (!Active("//OnFillFuelButtonPressed")) break;
        // An ad or a dialog in between takes the finger off the button: press again.
        if (forecourt && !forecourt->StartFillingFuel) {
            Send({{"cmd", "release"}, {"path", "//OnFillFuelButtonPressed"}});
            Send({{"cmd", "press"}, {"path", "//OnFillFuelButtonPressed"}});
            ++presses;
        }
    }
    Send({{"cmd", "release"}, {"path", "//OnFillFuelButtonPressed"}});
    Observe("fuel sales");
    if (paid) ++ledger_.carsServed;
    if (paid && car) paidCars_.insert(car);
    rs::Log::Info("autopilot: {} at {:.0f} s", paid ? "car served" : "fill never paid", elapsed_);
}

void Autopilot::Run(double seconds) {
    if (engine_.scenes().activeScene().name() != "GamePlay") {
        engine_.scenes().LoadNow("GamePlay");
        engine_.StepFrames(1);
    }
    lastCoins_ = rs::PlayerPrefs::GetInt("TotalCoins");
    ledger_.startCoins = lastCoins_;
    end_ = elapsed_ + seconds;
    double nextCensus = 0.0;
    while (elapsed_ < end_ && !engine_.quitRequested()) {
        if (elapsed_ >= nextCensus) {
            rs::Log::Info("autopilot: minute {:.0f}, {} live objects, {} cars served", elapsed_ / 60.0, LiveObjects(engine_), ledger_.carsServed);
            nextCensus += 600.0;
        }
        if (HandleAds() || Active("//FuelRefillingScreen") || Active("//ItemSoldPanel")) {
            Advance(kTick);
            continue;
        }
        if (Active("//CarFuelManagerPanel")) {
            if (Active("//OnFillFuelButtonPressed")) HoldFill();
            else Advance(kTick);
            continue;
        }
        if (!Active("//PlayerControls")) {
            Advance(kTick);
            continue;
        }
        if (CloseDialogs()) continue;
        if (rs::PlayerPrefs::GetFloat("TotalFuel") < kLowFuel || shortOfFuel_) OrderFuel();
        Fuel();
    }
    Send({{"cmd", "input"}, {"axis", "Vertical"}, {"value", 0.0}});
    Observe("other");
    ledger_.endCoins = rs::PlayerPrefs::GetInt("TotalCoins");
    ledger_.xp = rs::PlayerPrefs::GetInt("XP");
    ledger_.level = rs::PlayerPrefs::GetInt("Level");
    ledger_.fuel = rs::PlayerPrefs::GetFloat("TotalFuel");
    ledger_.simulatedSeconds = elapsed_;
    ledger_.liveObjects = LiveObjects(engine_);
    rs::PlayerPrefs::Save();
}

void Autopilot::Report(const std::filesystem::path& file) const {
    const Json j = ledger_.ToJson();
    std::ofstream out(file);
    out << j.dump(2) << "\n";
    rs::Log::Info(std::string_view("autopilot ledger: " + j.dump()));
    if (!ledger_.consistent()) rs::Log::Error("autopilot: the coin movements do not add up to the change in TotalCoins");
}
