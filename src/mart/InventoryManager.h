#pragma once
// The computer at the mart's counter: its screens, the coin labels on them, the delivery
// countdown and the car-wash purchase. Writes the 500-coin first-run balance when created,
// so every start step of the scene already reads it.
#include <functional>
#include <vector>

#include "core/Game.h"

namespace rs {
class Text;
class Button;
}  // namespace rs

class InventoryManager : public Component {
public:
    std::vector<Ref<rs::Text>> coinsText;
    Ref<GameObject> MarketMenu;
    Ref<GameObject> FuelSupplyMenu;
    Ref<GameObject> DeliveryReadyScreen;
    Ref<GameObject> CarWashScreen;
    Ref<GameObject> itemsMenu;
    // Published when it starts: nothing may reach it while the scene is being created.
    static inline Ref<InventoryManager> instance;
    Ref<GameObject> MainMenuObj;
    Ref<rs::Text> TimerText;
    int timer = 6;
    Ref<rs::Text> ServicePurchaseNotifText;
    Ref<GameObject> BuyObj;
    Ref<GameObject> PurchaseObj;
    Ref<rs::Text> BusinessStatusText;
    Ref<rs::Button> BuyBusinessButton;
    Ref<rs::Button> VideoAdButtonForCarWash;
    // Scene bindings run when a delivery has landed (the scene closes the computer there).
    std::vector<std::function<void()>> onDelivered;

    void Awake() override;
    void Start() override;

    // Rewrites every coin label, the HUD's included, from "TotalCoins".
    void UpdateCoins();
    void MarketButtonPressed();
    void FuelButtonPressed();
    void GoBackToMarketMenu();
    void PayButtonPressed();
    void IsCarWashBusinessOwned();
    void ServicePurchasedOpen(int coins);
    void ServicePurchased(int coins);

    // Whether a delivery is counting down.
    bool Delivering() const { return delivering_; }

private:
    Routine DeliveryCountdown();
    void ShowCarWashEnvironment();
    // The car-wash screen once the business is owned, with its message.
    void ShowOwned(const char* message);
    bool delivering_ = false;
};
