#include "mart/InventoryManager.h"

#include <string>

#include "economy/UI_Manager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

void InventoryManager::Awake() {
    // Written at creation so every start step of the scene reads it, even on a first run.
    if (!PlayerPrefs::HasKey("TotalCoins")) PlayerPrefs::SetInt("TotalCoins", 500);
}

void InventoryManager::Start() {
    instance = this;
    UpdateCoins();
}

void InventoryManager::UpdateCoins() {
    const std::string coins = std::to_string(PlayerPrefs::GetInt("TotalCoins"));
    for (const Ref<rs::Text>& label : coinsText) label->text = coins;
    UI_Manager::instance->TotalCoins->text = coins;
}

void InventoryManager::FuelButtonPressed() {
    UpdateCoins();
    CarWashScreen->SetActive(false);
}
