#pragma once
// The station's heads-up display: holds every panel, label and dialog that the other
// gameplay components show or write, plus the typed first-run objective, the notification
// bar, the rate-us prompt and the rewarded-video button.
#include <memory>
#include <string>

#include "core/Game.h"
#include "platform/engine/Template.h"

namespace rs {
class Text;
class Image;
class Texture;
}  // namespace rs

class UI_Manager : public Component {
public:
    // Published when created, so callers reach it from the scene's first frame.
    static inline Ref<UI_Manager> instance;

    Ref<GameObject> ItemNotAvailablePanel;
    Ref<rs::Image> itemImage;
    Ref<rs::Text> itemName;
    Ref<rs::Text> itemPrice;
    Ref<GameObject> ItemSoldPanel;
    Ref<rs::Text> FuelAvailable;
    Ref<rs::Text> TotalXP;
    Ref<rs::Text> TotalCoins;
    Ref<GameObject> FuelRefillingScreen;
    Ref<GameObject> NotEnoughGasScreen;
    Ref<GameObject> NoCoinsDialog;
    Ref<GameObject> CustomerUnservedPanel;
    Ref<rs::Text> ADD_Coins_Text;
    Ref<rs::Text> ADD_XP_Text;
    Ref<rs::Text> ADD_Tip_Text;
    Ref<rs::Text> Minus_XP_Text;
    Ref<GameObject> CarFuelManagerPanel;
    Ref<GameObject> PlayerControls;
    Ref<GameObject> ComputerScreen;
    Ref<GameObject> GainMoreXP;
    Ref<GameObject> NotificationBar;
    Ref<rs::Image> NotifIcon;
    Ref<rs::Text> NotifText;
    std::shared_ptr<rs::Texture> People;
    std::shared_ptr<rs::Texture> Cars;
    std::string CustomersWaiting;
    std::string CarsWaiting;
    Ref<GameObject> Objective;
    std::string ObjectiveString;
    Ref<rs::Text> ObjectiveText;
    std::string obj;
    Ref<GameObject> ZELL_UI;
    Ref<GameObject> PowerWashUI;
    Template RateUsDialog;
    Ref<GameObject> congratulationsDialog;
    Ref<GameObject> CarWashCompleteButton;
    Ref<GameObject> PowerGunPutBackButton;
    Ref<GameObject> BlackOut;

    void Awake() override { instance = this; }
    void Start() override;

    // Every 5th fuelling and after each tanker delivery; nothing once the player chose to rate.
    void showRateUsDialog();
    void ShowNotification();
    void ShowNotificationForCarWash();
    // Waiting customers (true) or waiting cars (false); callers skip it while the tutorial runs.
    void SetNotificationISCustomer(bool isCustomer);
    void WatchVideoAd();
    // Types ObjectiveString into ObjectiveText at 20 characters per real-time second.
    Routine DisplayText();
};
