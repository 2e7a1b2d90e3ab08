#pragma once
// A player bot that runs the station by itself (`roadside --autoplay`): it walks, looks, uses
// things and presses buttons through the control protocol's own commands, the paths a person's
// keys, mouse and fingers take, and keeps a ledger of what it did and what it earned.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace rs {
class ControlSession;
class GameObject;
class Engine;
}  // namespace rs

class Autopilot {
public:
    using Json = nlohmann::ordered_json;

    struct Ledger {
        int carsServed = 0;
        int carsLost = 0;
        int customersServed = 0;
        int customersRefused = 0;
        int washes = 0;
        std::map<std::string, int> washGrades;
        std::map<std::string, long long> coinsIn, coinsOut;  // by source
        long long startCoins = 0, endCoins = 0;
        int xp = 0, level = 0;
        float fuel = 0.0f;
        int fuelOrders = 0;
        int stockOrders = 0;
        int stockBought = 0;  // units delivered to the shelves
        bool carWashBought = false;
        int rewardedVideos = 0;
        int walksCut = 0;  // walks that got stuck and ended with a teleport
        int rateUsDeclined = 0;
        int liveObjects = 0;  // at the end
        std::map<std::string, int> ads;  // shown, by format
        double simulatedSeconds = 0.0;
        bool consistent() const;
        Json ToJson() const;
    };

    // `acksFile`, when set, receives one line per preference value seen committed, flushed.
    Autopilot(rs::Engine& engine, std::filesystem::path acksFile = {});
    ~Autopilot();

    // Plays the GamePlay scene for `seconds` of simulated time (already open, or opened here).
    void Run(double seconds);
    const Ledger& ledger() const { return ledger_; }
    // Writes the ledger as JSON to `file` and its summary to the log.
    void Report(const std::filesystem::path& file) const;

private:
    Json Send(const Json& request);
    bool Active(const std::string& path);
    void Advance(double seconds);
    bool WalkTo(const glm::vec3& target, double limitSeconds, bool cutWhenStuck = true);
    void TurnToward(const glm::vec3& target);
    bool Look(float yawDegrees, float pitchDegrees);
    rs::GameObject* Walker();
    // Aims, and walks closer when the target is out of reach; true once it was used.
    bool Use(const std::string& name);
    void Click(const std::string& path);
    void ClickObject(rs::GameObject& button);
    bool HandleAds();
    bool AtMart();
    std::size_t Junction() const;
    std::size_t JoinRoute();
    void GoToMart();
    void GoToPump();
    void Fuel();
    void HoldFill();
    void OrderFuel();
    bool CustomerWaiting();
    void ServeCustomer();
    std::vector<int> StockLines();
    bool StockWanted();
    void OrderStock();
    bool CarWashAffordable();
    void BuyCarWash();
    bool CarInWashBay();
    bool WashPlaces(glm::vec3& door, glm::vec3& middle);
    bool GoInsideBay(const std::string& name, float offset);
    void LeaveBay();
    void RunCarWash();
    void Wash(rs::GameObject& car);
    void PutGunBack();
    void WatchVideo();
    bool CloseDialogs();
    void CountCars();
    void Observe(const std::string& source);
    // Coins that change while the bot waits are booked to what it is doing.
    struct Doing {
        Doing(Autopilot& bot, const char* source) : bot_(bot), before_(bot.activity_) {
            bot.Observe(bot.activity_);
            bot.activity_ = source;
        }
        ~Doing() {
            bot_.Observe(bot_.activity_);
            bot_.activity_ = before_;
        }
        Autopilot& bot_;
        const char* before_;
    };
    void Acknowledge();

    rs::Engine& engine_;
    std::unique_ptr<rs::ControlSession> session_;
    Ledger ledger_;
    double elapsed_ = 0.0, end_ = 0.0;
    int lastCoins_ = 0;
    bool sawAd_ = false;
    std::ofstream acks_;
    std::map<std::string, long long> acked_;
    long long tick_ = 0;
    bool shortOfFuel_ = false;
    const char* activity_ = "other";
    std::vector<glm::vec3> route_;  // from behind the mart's counter to the pump
    double nextVideo_ = 120.0, nextStockLook_ = 0.0;
    float yawGain_ = 2.0f, pitchGain_ = 2.0f;  // degrees per pixel of look, learnt as it goes
    std::set<const rs::GameObject*> cars_, paidCars_;
    std::set<int> asked_, stocked_;  // market items by index
};
