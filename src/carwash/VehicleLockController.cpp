/*
 * Keeps one gun's lock as a number in PlayerPrefs and mirrors it on the buy and play buttons.
 * Unlock goes from the store to the widgets; Purchase goes the other way, writing the store and
 * then setting the widgets itself.
 */
#include "carwash/VehicleLockController.h"

#include "core/PersistentDataManager.h"
#include "core/Saturating.h"
#include "platform/anim/Animator.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"

// Vehicle 2, prefix "Gun" and id 3 give "2Gun3". Purchases are stored under this text, so a
// changed format would lock guns already bought.
std::string VehicleLockController::Key(int vehicleNumber, const std::string& prefix, int id) {
    return std::to_string(vehicleNumber) + prefix + std::to_string(id);
}

void VehicleLockController::Start() {
    // Must come before Unlock, which reads the store: on a first run gun 0 would otherwise show as
    // locked.
    PlayerPrefs::SetInt(Key(0, prefix, 0), 1);
    Unlock();
}

void VehicleLockController::SetPlayable(bool playable) {
    if (!PlayButton) return;
    if (auto* button = PlayButton->GetComponent<rs::Button>()) button->interactable = playable;
    if (auto* animation = PlayButton->GetComponent<rs::Animator>()) animation->SetEnabled(playable);
}

void VehicleLockController::Unlock() {
    if (PlayerPrefs::GetInt(Key()) == 1) {
        islocked = false;
        if (purchaseButton) purchaseButton->SetActive(false);
        SetPlayable(true);
    } else {
        if (ItemPriceText) ItemPriceText->text = "BUY " + std::to_string(price);
        SetPlayable(false);
        if (purchaseButton) purchaseButton->SetActive(true);
    }
}

void VehicleLockController::Purchase() {
    if (gData) {
        gData->Coins = SaturatingSub(gData->Coins, price);
        totalCoins = gData->Coins;
    }
    if (PersistentDataManager::instance) PersistentDataManager::instance->SaveData();
    PlayerPrefs::SetInt(Key(), 1);
    islocked = false;
    if (LockIcon) {
        LockIcon->SetActive(false);
        if (ItemPriceText) ItemPriceText->gameObject().SetActive(false);
    }
    if (purchaseButton) purchaseButton->SetActive(false);
    SetPlayable(true);
}
