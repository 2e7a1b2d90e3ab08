/*
 * Runs the computer's menus, the paid delivery and the car-wash purchase, with PlayerPrefs as the
 * store for coins and ownership. Paying closes the menus and starts a countdown, at whose end the
 * stock is saved and the scene's bindings run. Ownership of the car wash is read again in Start,
 * so a purchase made earlier shows its owned state and environment. UI_Manager must be published
 * before Start, which writes its coin label.
 */
#include "platform/engine/Log.h"
#include "platform/engine/Engine.h"
#include "mart/InventoryManager.h"

#include <string>

#include "ads/AdsHandler.h"
#include "carwash/CarWashStationManager.h"
#include "economy/UI_Manager.h"
#include "mart/ItemsList.h"
#include "mart/ItemsToPurchaseUI.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialManager.h"

namespace {
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
}

void InventoryManager::Awake() {
    // Written at creation so every start step of the scene reads it, even on a first run.
    if (!PlayerPrefs::HasKey("TotalCoins")) PlayerPrefs::SetInt("TotalCoins", 500);
}

void InventoryManager::Start() {
    instance = this;
    UpdateCoins();
    IsCarWashBusinessOwned();
}

void InventoryManager::UpdateCoins() {
    const std::string coins = std::to_string(PlayerPrefs::GetInt("TotalCoins"));
    for (const Ref<rs::Text>& label : coinsText) label->text = coins;
    UI_Manager::instance->TotalCoins->text = coins;
}

void InventoryManager::MarketButtonPressed() {
    CarWashScreen->SetActive(false);
    UpdateCoins();
    ItemsList::instance->UpdateItemsList();
    if (PlayerPrefs::GetInt("ShowTutorial") == 1) TutorialManager::instance->ShowHelp();
    ItemsList::instance->LockItems(PlayerPrefs::GetInt("XP"));
}

void InventoryManager::FuelButtonPressed() {
    UpdateCoins();
    CarWashScreen->SetActive(false);
}

// Also run by PayButtonPressed, so leaving the item menu and paying both end with an empty
// selection and the rows destroyed. KeepOrder is called while the rows still exist.
void InventoryManager::GoBackToMarketMenu() {
    ItemsList& list = *ItemsList::instance;
    list.SelectedItemsList.clear();
    list.KeepOrder();
    for (const Ref<ItemsToPurchaseUI>& row : list.itemsToPurchaseData)
        if (row) Destroy(row->gameObject());
}

void InventoryManager::PayButtonPressed() {
    UpdateCoins();
    DeliveryReadyScreen->SetActive(true);
    itemsMenu->SetActive(false);
    FuelSupplyMenu->SetActive(false);
    MarketMenu->SetActive(false);
    GoBackToMarketMenu();
    // Set again for each delivery, because the countdown leaves it at 0.
    timer = 6;
    StartCoroutine(DeliveryCountdown());
}

Routine InventoryManager::DeliveryCountdown() {
    // While this is set, ComputerScreenHome does not go back to the home screen, so reopening the
    // computer shows the countdown.
    delivering_ = true;
    while (timer > 0) {
        TimerText->text = std::to_string(timer);
        --timer;
        // Waits in real time, so the delivery arrives even when game time is slowed or stopped.
        // From 6 the label shows 6 down to 1, a second each.
        co_await WaitForSecondsRealtime{1.0f};
    }
    delivering_ = false;
    // Stock is added only here, after the countdown, not at the moment of payment.
    ItemsList::instance->UpdateQuantity_Save();
    MainMenuObj->SetActive(false);
    TutorialManager::instance->ShowNotification("Wait for the customers to come");
    AdsHandler::Instance->AdmobThenOrrin();
    for (const auto& bound : onDelivered) bound();
}

void InventoryManager::IsCarWashBusinessOwned() {
    if (PlayerPrefs::GetInt("CarWashOpened") != 1) return;
    ShowOwned("Congratulations!! You've open a new Business. Now Go and open your Car Wash Service Station to attract "
              "customers and earn extra money.");
    ShowCarWashEnvironment();
}

void InventoryManager::ServicePurchasedOpen(int coins) {
    UpdateCoins();
    // Three cases: already owned, where both buttons go; affordable, where the buy button works;
    // and too few coins, where it is disabled and the video ad is offered instead. A balance equal
    // to the price is enough.
    if (PlayerPrefs::GetInt("CarWashOpened") == 1) {
        ServicePurchaseNotifText->text =
            "Wash Customer's Car to make them happy and Satisfied. Remember, Happy customers often give tips for good "
            "service. This is the chance to earn extra money";
        ServicePurchaseNotifText->color = kGreen;
        BuyBusinessButton->gameObject().SetActive(false);
        VideoAdButtonForCarWash->gameObject().SetActive(false);
    } else if (PlayerPrefs::GetInt("TotalCoins") >= coins) {
        ServicePurchaseNotifText->text = "Are you sure you want to buy this service for " + std::to_string(coins) + " coins?";
        BuyBusinessButton->interactable = true;
        VideoAdButtonForCarWash->gameObject().SetActive(false);
    } else {
        ServicePurchaseNotifText->text =
            "Sorry, you dont have enough coins for this purchase. Keep on serving customers to earn extra cash and "
            "profits";
        BuyBusinessButton->interactable = false;
        VideoAdButtonForCarWash->gameObject().SetActive(true);
    }
}

void InventoryManager::ServicePurchased(int coins) {
    // The balance is checked again at the purchase itself, so it cannot go below zero: with 500
    // coins a price of 300 leaves 200, and a price of 600 changes nothing.
    if (PlayerPrefs::GetInt("TotalCoins") < coins) return;
    PlayerPrefs::SetInt("TotalCoins", PlayerPrefs::GetInt("TotalCoins") - coins);
    ShowOwned("Congratulations!! You've opened a new Business. Now Go and open your Car Wash Service Station to attract "
              "customers and earn extra money.");
    PlayerPrefs::SetInt("CarWashOpened", 1);
    ShowCarWashEnvironment();
    // Comes after the new balance is stored, since the labels are read from there.
    UpdateCoins();
}

void InventoryManager::ShowOwned(const char* message) {
    BuyObj->SetActive(false);
    PurchaseObj->SetActive(true);
    BusinessStatusText->text = "Purchased";
    ServicePurchaseNotifText->text = message;
    ServicePurchaseNotifText->color = kGreen;
    BuyBusinessButton->gameObject().SetActive(false);
}

void InventoryManager::ShowCarWashEnvironment() { CarWashStationManager::Instance->CarWashEnvironment->SetActive(true); }
