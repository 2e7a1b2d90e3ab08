#include "misc/Autopilot.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <set>
#include <vector>

#include <glm/geometric.hpp>

#include "carwash/CarWashController.h"
#include "carwash/CarWashStationManager.h"
#include "carwash/GamePlayHandler.h"
#include "carwash/PlayerInfo.h"
#include "carwash/WashingControls.h"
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
#include "platform/engine/StopSignals.h"
#include "mart/CounterManager.h"
#include "mart/CustomerController.h"
#include "mart/ItemData.h"
#include "mart/ItemInfoDataUI.h"
#include "mart/ItemsList.h"
#include "mart/ItemsToPurchaseUI.h"
#include "platform/interaction/FirstPersonPlayer.h"
#include "platform/interaction/InteractionManager.h"
#include "platform/paint/ChangeCounter.h"
#include "platform/paint/PaintableSurface.h"
#include "platform/paths/PathMover.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

constexpr double kTick = 0.25;  // simulated seconds between the bot's decisions
constexpr double kFrame = 1.0 / 60.0;
constexpr float kLowFuel = 25.0f;
constexpr int kFuelOrderPrice = 145;  // the 100 L order
constexpr int kCarWashPrice = 5000;
// Coins kept back from stock orders and the car wash so the next fuel order can be paid.
constexpr int kReserve = 300;
constexpr int kStockLow = 1;        // an item the bot stocks is ordered again once sold out
constexpr int kStockOrderUnits = 3;  // units of each item in one order
constexpr double kVideoEvery = 300.0;  // simulated seconds between rewarded videos

// The way from behind the mart's counter to the pump, when the scene shows no guide path.
const std::vector<glm::vec3> kCounterToPump{{5.4f, 0.0f, 13.4f}, {5.0f, 0.0f, 14.9f}, {2.6f, 0.0f, 14.9f}, {0.0f, 0.0f, 10.2f},
                                            {0.0f, 0.0f, 7.0f},  {1.5f, 0.0f, -1.0f}, {1.2f, 0.0f, -6.2f}};

float Wrap180(float degrees) {
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}
// The view angles of FirstPersonPlayer that look along `d`.
float YawOf(const glm::vec3& d) { return glm::degrees(std::atan2(-d.x, -d.z)); }
float PitchOf(const glm::vec3& d) { return glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z)))); }

// By the face the customer pulls at the result.
const char* WashGrade(float percent) {
    if (percent >= 86.0f) return "happy";
    if (percent >= 55.0f) return "unsatisfactory";
    return "angry";
}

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
    j["stock"] = {{"orders", stockOrders}, {"unitsBought", stockBought}};
    j["carWashBought"] = carWashBought;
    j["rewardedVideos"] = rewardedVideos;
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
    Observe(activity_);
    Acknowledge();
}

void Autopilot::Click(const std::string& path) { Send({{"cmd", "click"}, {"path", path}}); }

// A button among several of one name (a market entry): the checks a finger meets, then the tap.
void Autopilot::ClickObject(GameObject& object) {
    auto* button = object.GetComponent<rs::Button>();
    if (!button || !object.activeInHierarchy() || !button->CanInteract()) return;
    auto* runtime = engine_.Get<rs::AdRuntime>();
    if (runtime && runtime->overlay().coversGame()) return;
    button->Click();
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
        Click("//ConsentAccept");
        return true;
    }
    if (const rs::FullScreenShow* show = overlay.current(); show && !sawAd_) {
        sawAd_ = true;
        ++ledger_.ads[show->format];
    }
    // A rewarded video pays only when watched to its end.
    const rs::FullScreenShow* show = overlay.current();
    const bool rewarded = show && show->format == "Rewarded";
    if (overlay.closeAvailable() && (!rewarded || overlay.watchedToEnd()) && Active("//CloseAd")) Click("//CloseAd");
    return true;
}

// The station's message dialogs, each closed by its "OK" button.
bool Autopilot::CloseDialogs() {
    bool any = false;
    for (const char* dialog : {"NotEnoughGasScreen", "NoCoinsDialog", "congratulationsDialog"}) {
        const std::string path = std::string("//") + dialog;
        if (!Active(path)) continue;
        Click(path + "/Hide");
        any = true;
    }
    // "Rate us" all but stops the game's time until it is answered; the bot asks to be left.
    if (Active("//RateUsNoPressed")) {
        Click("//RateUsNoPressed");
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

// Whoever the player is right now: the attendant, or the washer with the gun in hand.
GameObject* Autopilot::Walker() {
    if (Active("//PowerWashUI"))
        if (GameObject* washer = rs::ObjectPath::Find(engine_, "//PowerWasherController"); washer && washer->activeInHierarchy()) return washer;
    return rs::ObjectPath::Find(engine_, "Player");
}

// Turns the view by look drags, as a mouse or finger would, until it reads the wanted angles.
// The degrees a pixel turns are learnt from each drag, their sign included.
bool Autopilot::Look(float yawDegrees, float pitchDegrees) {
    GameObject* walker = Walker();
    auto* view = walker ? walker->GetComponentInChildren<rs::FirstPersonPlayer>() : nullptr;
    if (!view) return false;
    pitchDegrees = std::clamp(pitchDegrees, view->minPitch + 1.0f, view->maxPitch - 1.0f);
    for (int i = 0; i < 8; ++i) {
        const float yawError = Wrap180(yawDegrees - view->yaw()), pitchError = pitchDegrees - view->pitch();
        if (std::fabs(yawError) < 0.4f && std::fabs(pitchError) < 0.4f) return true;
        const float dx = yawError / yawGain_, dy = pitchError / pitchGain_;
        const float yaw0 = view->yaw(), pitch0 = view->pitch();
        Send({{"cmd", "look"}, {"dx", dx}, {"dy", dy}});
        Send({{"cmd", "step"}, {"frames", 1}});
        elapsed_ += kFrame;
        const float turned = Wrap180(view->yaw() - yaw0), tilted = view->pitch() - pitch0;
        // Only a clear turn teaches the gain; a partly swallowed drag would teach a tiny one.
        const auto learn = [](float& gain, float moved, float pixels, float error) {
            if (std::fabs(moved) < std::max(0.5f, 0.2f * std::fabs(error))) return;
            const float g = moved / pixels;
            gain = std::copysign(std::clamp(std::fabs(g), 0.02f, 10.0f), g);
        };
        learn(yawGain_, turned, dx, yawError);
        learn(pitchGain_, tilted, dy, pitchError);
        // A look that moved nothing at all is not taken now (a panel is up); try later.
        if (std::fabs(dx) >= 1.0f && std::fabs(turned) <= 0.05f && std::fabs(tilted) <= 0.05f && i > 2) return false;
    }
    return false;
}

void Autopilot::TurnToward(const glm::vec3& target) {
    GameObject* walker = Walker();
    auto* view = walker ? walker->GetComponentInChildren<rs::FirstPersonPlayer>() : nullptr;
    if (!view) return;
    const glm::vec3 d = target - walker->transform().position();
    if (glm::length(glm::vec2(d.x, d.z)) < 1e-3f) return;
    Look(YawOf(d), 0.0f);
}

// Straight-line steering: face the target, hold forward, correct the heading as it goes. A
// walk that makes no progress ends with a teleport, counted in the ledger.
bool Autopilot::WalkTo(const glm::vec3& target, double limitSeconds, bool cutWhenStuck) {
    GameObject* walker = Walker();
    if (!walker) return false;
    const bool washing = Active("//PowerWashUI");
    const std::string controls = washing ? "//PowerWashUI" : "//PlayerControls";
    auto* view = walker->GetComponentInChildren<rs::FirstPersonPlayer>();
    // An open panel (the computer) keeps the view still: a walk then would go on blind.
    const auto inPlay = [&] { return Active(controls) && (!view || view->InPlay() || HandleAds()); };
    double walked = 0.0;
    while (Flat(walker->transform().position(), target) > 0.3f && walked < limitSeconds && elapsed_ < end_ &&
           !rs::StopSignals::requested()) {
        if (!inPlay()) break;
        // An ad or a dialog stops the walk, not the clock of the walk.
        if (HandleAds() || CloseDialogs()) {
            // The ad does not take the stick from the hand: let go, or the walk goes on blind.
            Send({{"cmd", "input"}, {"axis", "Vertical"}, {"value", 0.0}});
            Advance(kTick);
            continue;
        }
        TurnToward(target);
        const float d = Flat(walker->transform().position(), target);
        Send({{"cmd", "input"}, {"axis", "Vertical"}, {"value", d < 1.0f ? 0.4 : 1.0}});
        Advance(0.1);
        walked += 0.1;
    }
    Send({{"cmd", "input"}, {"axis", "Vertical"}, {"value", 0.0}});
    Send({{"cmd", "step"}, {"frames", 1}});
    elapsed_ += kFrame;
    if (Flat(walker->transform().position(), target) <= 0.45f) return true;
    if (!inPlay() || !cutWhenStuck || elapsed_ >= end_ || rs::StopSignals::requested()) return false;
    ++ledger_.walksCut;
    const glm::vec3 at = walker->transform().position();
    rs::Log::Info("autopilot: walk to ({:.1f}, {:.1f}) stuck at ({:.1f}, {:.1f}); placed there", target.x, target.z, at.x, at.z);
    Send({{"cmd", "teleport"}, {"path", washing ? "//PowerWasherController" : "Player"}, {"to", {target.x, target.y, target.z}}});
    Send({{"cmd", "step"}, {"frames", 1}});
    elapsed_ += kFrame;
    return true;
}

bool Autopilot::Use(const std::string& name) {
    const std::string path = "//" + name;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Json answer = session_->Execute({{"cmd", "interact"}, {"path", path}});
        if (answer.value("ok", false)) return true;
        GameObject* target = rs::ObjectPath::Find(engine_, path);
        GameObject* walker = Walker();
        if (!target || !walker || !target->activeInHierarchy()) return false;
        // Out of reach or round a corner: a step or two toward it.
        const glm::vec3 at = walker->transform().position(), there = target->transform().position();
        const float d = Flat(at, there);
        if (d < 0.8f) return false;
        glm::vec3 step = at + (there - at) * std::min(1.0f, 1.2f / d);
        step.y = at.y;
        WalkTo(step, 3.0, false);
    }
    rs::Log::Info(std::string_view("autopilot: could not use " + name));
    return false;
}

// The route between the counter and the pump: the tutorial's guide path where the scene has
// one, its arrows in walking order.
static std::vector<glm::vec3> GuideRoute(rs::Engine& engine) {
    std::vector<glm::vec3> route;
    if (GameObject* path = rs::ObjectPath::Find(engine, "//GasStationPath")) {
        const rs::Transform& t = path->transform();
        for (int i = 0; i < t.childCount(); ++i)
            if (t.GetChild(i)->gameObject().name == "PathArrow") route.push_back(t.GetChild(i)->position());
    }
    if (route.size() < 2) route = kCounterToPump;
    for (glm::vec3& p : route) p.y = 0.0f;
    return route;
}

static std::size_t Nearest(const std::vector<glm::vec3>& route, const glm::vec3& at) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < route.size(); ++i)
        if (Flat(route[i], at) < Flat(route[best], at)) best = i;
    return best;
}

bool Autopilot::AtMart() {
    GameObject* player = rs::ObjectPath::Find(engine_, "Player");
    return player && Flat(player->transform().position(), route_.front()) < 1.0f;
}

// Where the guide path leaves the pump's island for the open forecourt: the arrow some four
// metres back from its end. A walk from elsewhere on the forecourt (the car wash) joins there.
std::size_t Autopilot::Junction() const {
    std::size_t i = route_.size() - 1;
    while (i > 0 && Flat(route_[i], route_.back()) < 4.0f) --i;
    return i;
}

// The guide path's arrow to start from: the nearest, or the junction when the player is off it.
std::size_t Autopilot::JoinRoute() {
    GameObject* player = rs::ObjectPath::Find(engine_, "Player");
    const glm::vec3 at = player ? player->transform().position() : route_.back();
    const std::size_t nearest = Nearest(route_, at);
    if (Flat(route_[nearest], at) < 3.0f) return nearest;
    // Straight to the nearest arrow when nothing stands in the way at waist height.
    glm::vec3 to = route_[nearest] - at;
    to.y = 0.0f;
    if (!rs::Physics::Raycast(at + glm::vec3(0.0f, 0.6f, 0.0f), glm::normalize(to), glm::length(to))) {
        WalkTo(route_[nearest], 30.0);
        return nearest;
    }
    WalkTo(route_[Junction()], 30.0);
    return Junction();
}

// Along the guide path, every arrow passed on the way.
void Autopilot::GoToMart() {
    if (AtMart()) return;
    LeaveBay();
    for (std::size_t i = JoinRoute() + 1; i-- > 0;) WalkTo(route_[i], i == 0 ? 10.0 : 8.0);
}

void Autopilot::GoToPump() {
    GameObject* player = rs::ObjectPath::Find(engine_, "Player");
    if (!player || Flat(player->transform().position(), route_.back()) <= 0.6f) return;
    LeaveBay();
    for (std::size_t i = JoinRoute(); i < route_.size(); ++i) WalkTo(route_[i], 8.0);
}

void Autopilot::OrderFuel() {
    if (Active("//InProgressNotif") || Active("//oilTanker")) return;
    if (rs::PlayerPrefs::GetInt("TotalCoins") < kFuelOrderPrice) return;
    GoToMart();
    if (!Use("@ComputerScreenInteractable")) return;
    Doing doing(*this, "fuel orders");
    shortOfFuel_ = false;
    Click("//FuelButtonPressed");
    Click("//FuelSetButtonPressed (1)");
    Observe("other");
    Click("//RefillButton");
    Observe("fuel orders");
    ++ledger_.fuelOrders;
    Click("//ComputerScreen/Hide");
    Advance(kTick);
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
    GoToPump();
    if (!zell->heldObject) {
        Use("GasNozzle");
        Advance(kTick);
        return;
    }
    // The tanker's delivery takes the controls mid-fill and leaves the fill button dead after
    // it, so a car that arrives with the tanker on its way waits until the delivery is done.
    if (!Active("//FuelTankForCars_Interactable") || Active("//oilTanker")) {
        Advance(kTick);
        return;
    }
    if (!Use("FuelTankForCars_Interactable")) {
        Advance(kTick);
        return;
    }
    Observe(activity_);
    if (Active("//NotEnoughGasScreen")) {
        CloseDialogs();
        shortOfFuel_ = true;
        return;
    }
    Send({{"cmd", "step"}, {"frames", 2}});
    elapsed_ += 2 * kFrame;
    if (Active("//OnFillFuelButtonPressed")) HoldFill();
    Advance(kTick);
}

// Holds the fill button until the car pays (the needle has met its demand).
void Autopilot::HoldFill() {
    Doing doing(*this, "fuel sales");
    auto* forecourt = GasFillingController::instance.get();
    const GameObject* car = forecourt && forecourt->currentCarServing ? &forecourt->currentCarServing->gameObject() : nullptr;
    // Paid already: the panel is on its way out.
    if (!car || (forecourt->currentValue > 0 && forecourt->CurrentAngle == forecourt->FuelDemandNeedleAngle)) {
        Advance(kTick);
        return;
    }
    // The panel takes its first frame to come up; a press before that is not seen.
    Send({{"cmd", "step"}, {"frames", 2}});
    elapsed_ += 2 * kFrame;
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

// --- the mart ------------------------------------------------------------------------------------

bool Autopilot::CustomerWaiting() { return Active("//SaleItemObjActivator") || Active("//DealWithCustomerObj"); }

// At the counter: the item is on the shelf, so sell it; or it is not, so refuse.
void Autopilot::ServeCustomer() {
    GoToMart();
    Doing doing(*this, "mart sales");
    if (Active("//SaleItemObjActivator")) {
        if (!Use("SaleItemObjActivator")) return;
        const int before = rs::PlayerPrefs::GetInt("TotalCoins");
        // Receipt, the finished product, then the payment: about six seconds, more when an ad
        // comes in between.
        for (double t = 0.0; t < 30.0 && rs::PlayerPrefs::GetInt("TotalCoins") == before && elapsed_ < end_; t += kTick) Advance(kTick);
        ++ledger_.customersServed;
        return;
    }
    if (!Use("DealWithCustomerObj")) return;
    Send({{"cmd", "step"}, {"frames", 1}});
    elapsed_ += kFrame;
    if (!Active("//RefuseCustomerButtonPressed")) return;
    // The wanted item goes on the next order.
    if (auto* counter = CounterManager::instance.get(); counter && counter->currentCustomerServed && counter->currentCustomerServed->itemTOPurchase)
        asked_.insert(counter->currentCustomerServed->itemTOPurchase->itemIndex);
    Click("//RefuseCustomerButtonPressed");
    ++ledger_.customersRefused;
    Advance(kTick);
}

// Items customers asked for that were not on the shelf, and those the bot stocks that are
// about to run out: the next order's lines, emptiest first.
std::vector<int> Autopilot::StockLines() {
    std::vector<int> lines;
    auto* list = ItemsList::instance.get();
    if (!list) return lines;
    const int unlocked = std::min(ItemsList::UnlockedCount(rs::PlayerPrefs::GetInt("XP"), static_cast<int>(list->items.size())),
                                  static_cast<int>(list->ItemData.size()));
    for (int k = 0; k < unlocked; ++k) {
        const ItemData* item = list->items[static_cast<std::size_t>(k)].get();
        if (item && item->AvailableQuantity < kStockLow && (asked_.count(k) || stocked_.count(k))) lines.push_back(k);
    }
    std::stable_sort(lines.begin(), lines.end(), [&](int a, int b) {
        return list->items[static_cast<std::size_t>(a)]->AvailableQuantity < list->items[static_cast<std::size_t>(b)]->AvailableQuantity;
    });
    if (lines.size() > 6) lines.resize(6);
    return lines;
}

bool Autopilot::StockWanted() { return elapsed_ >= nextStockLook_ && !StockLines().empty(); }

// On the computer: Market, pick the emptiest shelves, Next, raise the quantities, Pay, and
// wait for the delivery to land.
void Autopilot::OrderStock() {
    nextStockLook_ = elapsed_ + 60.0;
    auto* list = ItemsList::instance.get();
    if (!list) return;
    GoToMart();
    if (!Use("@ComputerScreenInteractable")) return;
    Doing doing(*this, "stock orders");
    Click("//MarketButtonPressed");
    Send({{"cmd", "step"}, {"frames", 1}});
    elapsed_ += kFrame;
    const std::vector<int> wanted = StockLines();
    // What the order may cost: the items, with room for the packaging and delivery charges.
    int budget = rs::PlayerPrefs::GetInt("TotalCoins") - kReserve - 60;
    std::vector<int> picked;
    for (int k : wanted) {
        const int cost = list->items[static_cast<std::size_t>(k)]->ItemPrice * kStockOrderUnits;
        if (cost > budget) continue;
        budget -= cost;
        ClickObject(list->ItemData[static_cast<std::size_t>(k)]->gameObject());
        picked.push_back(k);
    }
    if (picked.empty()) {
        Click("//ComputerScreen/Hide");
        Advance(kTick);
        return;
    }
    Click("//NextButtonPressed");
    Advance(0.3);
    for (const Ref<ItemsToPurchaseUI>& row : list->itemsToPurchaseData) {
        if (!row) continue;
        GameObject* more = row->gameObject().FindChild("IncreaseQuantityButtonPressed");
        for (int n = 1; more && n < kStockOrderUnits; ++n) ClickObject(*more);
    }
    Advance(0.3);
    if (rs::PlayerPrefs::GetInt("TotalCoins") - list->GrossAmountCost < kReserve) {
        Click("//ComputerScreen/Hide");
        Advance(kTick);
        return;
    }
    const int coins = rs::PlayerPrefs::GetInt("TotalCoins");
    Click("//PayButtonPressed");
    if (rs::PlayerPrefs::GetInt("TotalCoins") < coins) {
        ++ledger_.stockOrders;
        for (int k : picked) {
            asked_.erase(k);
            stocked_.insert(k);
        }
        ledger_.stockBought += static_cast<int>(picked.size()) * kStockOrderUnits;
        // The delivery counts down on the computer and closes it when it lands.
        for (double t = 0.0; t < 10.0 && Active("//ComputerScreen") && elapsed_ < end_; t += kTick) Advance(kTick);
    }
    if (Active("//ComputerScreen")) Click("//ComputerScreen/Hide");
    Advance(kTick);
}

// --- the car wash --------------------------------------------------------------------------------

bool Autopilot::CarWashAffordable() {
    return rs::PlayerPrefs::GetInt("CarWashOpened") != 1 && rs::PlayerPrefs::GetInt("TotalCoins") >= kCarWashPrice + kReserve;
}

void Autopilot::BuyCarWash() {
    GoToMart();
    if (!Use("@ComputerScreenInteractable")) return;
    Doing doing(*this, "car wash business");
    Click("//ServicePurchasedOpen");
    Click("//BuyBusinessButton");
    Observe("car wash business");
    ledger_.carWashBought = rs::PlayerPrefs::GetInt("CarWashOpened") == 1;
    rs::Log::Info("autopilot: car wash {} at {:.0f} s", ledger_.carWashBought ? "bought" : "not bought", elapsed_);
    Click("//ComputerScreen/Hide");
    Advance(kTick);
}

bool Autopilot::CarInWashBay() {
    auto* manager = CarWashStationManager::Instance.get();
    GameObject* car = manager ? manager->carSpawned.get() : nullptr;
    auto* mover = car ? car->GetComponent<rs::PathMover>() : nullptr;
    return mover && mover->path.get() == manager->carEnterPath.get() && !mover->isMoving();
}

// The bay's side door for the player, found by its lintel, and the bay's middle by its floor.
bool Autopilot::WashPlaces(glm::vec3& door, glm::vec3& middle) {
    GameObject* lintel = rs::ObjectPath::Find(engine_, "//SideDoorLintel");
    GameObject* floor = rs::ObjectPath::Find(engine_, "//WashFloor");
    if (!lintel || !floor || !lintel->activeInHierarchy()) return false;
    door = lintel->transform().position();
    middle = floor->transform().position();
    door.y = middle.y = 0.0f;
    return true;
}

// Whether `p` lies on the bay's side of its side door.
static bool InsideBay(const glm::vec3& p, const glm::vec3& door, const glm::vec3& middle) {
    return (p.x - door.x) * (middle.x - door.x) > 0.0f;
}

// Through the side door to a spot `offset` from the named object, toward the bay's middle.
bool Autopilot::GoInsideBay(const std::string& name, float offset) {
    glm::vec3 door, middle;
    GameObject* target = rs::ObjectPath::Find(engine_, "//" + name);
    GameObject* player = rs::ObjectPath::Find(engine_, "Player");
    if (!target || !player || !WashPlaces(door, middle)) return false;
    const float inward = middle.x > door.x ? 1.0f : -1.0f;
    if (!InsideBay(player->transform().position(), door, middle)) {
        // Off the island (the pump and its car stand in the way) by the guide path first.
        if (Flat(player->transform().position(), route_[Junction()]) > 1.0f) {
            const std::size_t from = JoinRoute();
            if (from < Junction())
                for (std::size_t i = from; i <= Junction(); ++i) WalkTo(route_[i], 8.0);
            else
                for (std::size_t i = from + 1; i-- > Junction();) WalkTo(route_[i], 8.0);
        }
        WalkTo(door - glm::vec3(1.5f * inward, 0.0f, 0.0f), 30.0);
        WalkTo(door + glm::vec3(1.5f * inward, 0.0f, 0.0f), 5.0);
    }
    glm::vec3 at = target->transform().position();
    at.y = 0.0f;
    glm::vec3 in = middle - at;
    in = glm::length(in) > 1e-3f ? glm::normalize(in) : glm::vec3(0.0f);
    return WalkTo(at + in * offset, 10.0);
}

void Autopilot::LeaveBay() {
    glm::vec3 door, middle;
    GameObject* player = rs::ObjectPath::Find(engine_, "Player");
    if (!player || !WashPlaces(door, middle) || !InsideBay(player->transform().position(), door, middle)) return;
    const float inward = middle.x > door.x ? 1.0f : -1.0f;
    WalkTo(door + glm::vec3(1.5f * inward, 0.0f, 0.0f), 10.0);
    WalkTo(door - glm::vec3(1.5f * inward, 0.0f, 0.0f), 5.0);
}

// Shutter open, gun from its stand, the car washed and finished, the gun put back.
void Autopilot::RunCarWash() {
    auto* manager = CarWashStationManager::Instance.get();
    if (!manager) return;
    Doing doing(*this, "car wash");
    if (!manager->IsShutterOpened) {
        GoInsideBay("CarWashShutter", 1.4f);
        if (!Use("CarWashShutter")) return;
        Advance(kTick);
        return;
    }
    if (!CarInWashBay()) return;
    GameObject* car = manager->carSpawned.get();
    if (!Active("//PowerWashUI")) {
        GoInsideBay("PowerWasherGunStand", 1.4f);
        if (!Use("PowerWasherGunStand")) return;
    }
    Advance(0.5);  // the black-out
    if (!Active("//PowerWashUI")) return;
    Wash(*car);
    PutGunBack();
}

// Sprays the dirt away patch by patch: walks to the dirty side, drags the view until the jet
// lands on the patch, sprays; then presses the wash's complete button.
void Autopilot::Wash(GameObject& car) {
    auto* controller = car.GetComponent<CarWashController>();
    auto* surface = car.GetComponentInChildren<rs::PaintableSurface>();
    auto* manager = CarWashStationManager::Instance.get();
    auto* handler = GamePlayHandler::Instance.get();
    PlayerInfo* rig = handler ? handler->Rig() : nullptr;
    if (!controller || !controller->CounterObj || !surface || !manager || !manager->changeCounter || !rig || !rig->particles) return;
    Ref<GameObject> keep(&car);
    rs::ChangeCounter& counter = *controller->CounterObj;
    const int texels = surface->Width() * surface->Height();
    std::size_t cursor = 0;
    double washed = 0.0;
    if (!handler->waterSpray) Click("//WashButton");
    while (keep && manager->changeCounter->percent2 < 90.0f && washed < 240.0 && elapsed_ < end_ && !rs::StopSignals::requested()) {
        if (!Active("//PowerWashUI")) return;
        if (HandleAds() || CloseDialogs()) {
            Advance(kTick);
            continue;
        }
        const int pick = CarWashController::NextDirtyTexel(counter, texels, cursor);
        if (pick < 0) break;
        const glm::vec3 centre = car.transform().position();
        const glm::vec3 spot = surface->transform().TransformPoint(surface->TexelPosition(pick));
        // A couple of metres off the body, on the dirty side, going round the car's corners.
        const CarWashController::Stand place = controller->StandFor(spot);
        const glm::vec3 stand = place.position, dir = place.side;
        GameObject* washer = Walker();
        if (!washer) return;
        const glm::vec3 from = washer->transform().position() - centre;
        if (glm::dot(glm::normalize(glm::vec3(from.x, 0.0f, from.z) + glm::vec3(1e-4f)), dir) < 0.3f) {
            // The far side: by the corner between, clear of the body.
            glm::vec3 corner = glm::normalize(glm::normalize(glm::vec3(from.x, 0.0f, from.z) + glm::vec3(1e-4f)) + dir + glm::vec3(1e-3f));
            WalkTo(centre + corner * 3.8f, 4.0, false);
        }
        const double before = elapsed_;
        WalkTo(stand, 4.0, false);
        auto* view = washer->GetComponentInChildren<rs::FirstPersonPlayer>();
        for (int pass = 0; view && pass < 3; ++pass) {
            const glm::vec3 eye = view->cameraTransform ? view->cameraTransform->position() : washer->transform().position();
            if (auto land = WashingControls::JetLanding(*rig->particles)) {
                Look(view->yaw() + Wrap180(YawOf(spot - eye) - YawOf(*land - eye)), view->pitch() + PitchOf(spot - eye) - PitchOf(*land - eye));
            } else {
                Look(YawOf(spot - eye), PitchOf(spot - eye));
            }
        }
        Advance(0.15);
        washed += elapsed_ - before;
    }
    if (handler->waterSpray) Click("//WashButton");
    Advance(kTick);
    // A run that ends mid-wash leaves the car to be finished, not handed back half done.
    if (elapsed_ >= end_ || rs::StopSignals::requested()) return;
    if (!keep || !Active("//CarWashCompleteButton")) return;
    const float percent = manager->changeCounter->percent2;
    Click("//CarWashCompleteButton");
    for (int i = 0; i < 8; ++i) Advance(kTick);
    ++ledger_.washes;
    ++ledger_.washGrades[WashGrade(percent)];
    rs::Log::Info("autopilot: car washed to {:.0f} % at {:.0f} s", percent, elapsed_);
}

// Back to the stand's put-back zone and its button; the attendant takes over where the washer is.
void Autopilot::PutGunBack() {
    GameObject* putBack = rs::ObjectPath::Find(engine_, "//PutBack");
    if (!putBack || !Active("//PowerWashUI")) return;
    if (Active("//WashButton") && GamePlayHandler::Instance && GamePlayHandler::Instance->waterSpray) Click("//WashButton");
    glm::vec3 at = putBack->transform().position();
    at.y = 0.0f;
    WalkTo(at, 10.0);
    for (int i = 0; i < 8 && !Active("//PowerGunPutBackButton"); ++i) Advance(0.1);
    if (Active("//PowerGunPutBackButton")) Click("//PowerGunPutBackButton");
    Advance(0.5);
}

// --- rewarded videos ----------------------------------------------------------------------------

// The HUD's video button; the ad is watched to its end and closed, then the reward lands.
void Autopilot::WatchVideo() {
    nextVideo_ = elapsed_ + kVideoEvery;
    if (!Active("//WatchVideoAd")) return;
    Doing doing(*this, "rewarded videos");
    const int shown = ledger_.ads["Rewarded"];
    Click("//WatchVideoAd");
    Advance(kTick);
    auto* runtime = engine_.Get<rs::AdRuntime>();
    for (double t = 0.0; t < 60.0 && runtime && runtime->overlay().coversGame() && elapsed_ < end_; t += kTick) Advance(kTick);
    // The reward lands on a frame after the close, whatever else paid meanwhile.
    for (int i = 0; i < 4; ++i) Advance(kTick);
    if (ledger_.ads["Rewarded"] > shown) ++ledger_.rewardedVideos;
}

void Autopilot::Run(double seconds) {
    if (engine_.scenes().activeScene().name() != "GamePlay") {
        engine_.scenes().LoadNow("GamePlay");
        engine_.StepFrames(1);
    }
    route_ = GuideRoute(engine_);
    lastCoins_ = rs::PlayerPrefs::GetInt("TotalCoins");
    ledger_.startCoins = lastCoins_;
    end_ = elapsed_ + seconds;
    double nextCensus = 0.0;
    // A quit signal ends the run through the normal path: ledger written, game saved.
    while (elapsed_ < end_ && !engine_.quitRequested() && !rs::StopSignals::requested()) {
        if (elapsed_ >= nextCensus) {
            rs::Log::Info("autopilot: minute {:.0f}, {} live objects, {} cars served, {} customers, {} washes", elapsed_ / 60.0,
                          LiveObjects(engine_), ledger_.carsServed, ledger_.customersServed + ledger_.customersRefused, ledger_.washes);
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
        if (Active("//PowerWashUI")) {
            PutGunBack();
            continue;
        }
        if (Active("//ComputerScreen")) {
            Click("//ComputerScreen/Hide");
            Advance(kTick);
            continue;
        }
        if (!Active("//PlayerControls")) {
            Advance(kTick);
            continue;
        }
        if (CloseDialogs()) continue;
        const bool carAtPump = Active("//FuelTankForCars_Interactable");
        if (rs::PlayerPrefs::GetFloat("TotalFuel") < kLowFuel || shortOfFuel_) {
            OrderFuel();
            if (shortOfFuel_ || rs::PlayerPrefs::GetFloat("TotalFuel") < kLowFuel) Fuel();
        } else if (elapsed_ >= nextVideo_ && !carAtPump) {
            WatchVideo();
        } else if (rs::PlayerPrefs::GetInt("CarWashOpened") == 1 && !carAtPump &&
                   CarWashStationManager::Instance && (!CarWashStationManager::Instance->IsShutterOpened || CarInWashBay())) {
            // A car in the bay pays more than a mart customer and leaves no queue behind it.
            RunCarWash();
            Advance(kTick);
        } else if (CustomerWaiting() && (!carAtPump || AtMart())) {
            ServeCustomer();
        } else if (StockWanted() && (!carAtPump || AtMart())) {
            OrderStock();
        } else if (CarWashAffordable() && (!carAtPump || AtMart())) {
            BuyCarWash();
        } else {
            Fuel();
        }
    }
    Send({{"cmd", "input"}, {"axis", "Vertical"}, {"value", 0.0}});
    Observe(activity_);
    ledger_.endCoins = rs::PlayerPrefs::GetInt("TotalCoins");
    ledger_.xp = rs::PlayerPrefs::GetInt("XP");
    // The level reached is kept under "Counter".
    ledger_.level = rs::PlayerPrefs::GetInt("Counter");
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
