#pragma once
// One gun of the gun screen: its price, its ratings and its lock. A gun is unlocked while
// the store holds exactly 1 under its key: vehicle number, prefix and id, run together.
#include <memory>
#include <string>

#include "core/Game.h"
#include "core/GameData.h"
#include "platform/ui/Text.h"

class VehicleLockController : public Component {
public:
    int price = 0;
    bool islocked = true;
    int totalCoins = 0;
    std::string prefix;
    int id = 0;
    int vehicleNumer = 0;
    Ref<GameObject> LockIcon;
    Ref<rs::Text> ItemPriceText;
    Ref<GameObject> purchaseButton;
    std::shared_ptr<GameData> gData;
    // A button with an animation: clickable and playing once the gun is unlocked.
    Ref<GameObject> PlayButton;
    float AccuracyValue = 0.0f, Strength = 0.0f, Pressure = 0.0f, Size = 0.0f;

    static std::string Key(int vehicleNumber, const std::string& prefix, int id);
    std::string Key() const { return Key(vehicleNumer, prefix, id); }

    // Gun 0 of every prefix is always unlocked.
    void Start() override;
    // Shows the lock state the store holds.
    void Unlock();
    // Pays and unlocks; the caller has checked the balance.
    void Purchase();

private:
    void SetPlayable(bool playable);
};
