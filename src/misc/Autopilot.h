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
        int walksCut = 0;
    int rateUsDeclined = 0;
    int liveObjects = 0;  // at the end  // walks that got stuck and ended with a teleport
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
    bool WalkTo(const glm::vec3& target, double limitSeconds);
    void TurnToward(const glm::vec3& target);
    bool HandleAds();
    void Fuel();
    void HoldFill();
    void OrderFuel();
    bool CloseDialogs();
    void CountCars();
    void Observe(const std::string& source);
    void Acknowledge();

    rs::Engine& engine_;
    std::unique_ptr<rs::ControlSession> session_;
    Ledger ledger_;
    double elapsed_ = 0.0, end_ = 0.0;
    int lastCoins_ = 0;
    bool sawAd_ = false;
    float lookSign_ = 1.0f;
    std::ofstream acks_;
    std::map<std::string, long long> acked_;
    long long tick_ = 0;
    bool shortOfFuel_ = false;
    std::set<const rs::GameObject*> cars_, paidCars_;
};
