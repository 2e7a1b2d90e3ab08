/*
 * Runs the gun screen around currentIndex, the slot in vehicles that is on show. Selecting a gun
 * moves the index, and Shown turns it into that gun's VehicleLockController, which the buying
 * steps work on. PurchaseVehicle only picks a dialog; coins are spent after YesPressed.
 * PlayButtonPressed hands the index on through GameData.
 */
#include "carwash/VehicleSelection.h"

#include "ads/AdsHandler.h"
#include "carwash/LevelSounds.h"
#include "carwash/VehicleLockController.h"
#include "core/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"

void VehicleSelection::OnEnable() { PlayerPrefs::SetInt("First", 1); }

void VehicleSelection::Start() {
    ShowCoins();
    currentIndex = 0;
    ShowOnly(0);
}

void VehicleSelection::ShowCoins() {
    if (coinsText && gData) coinsText->text = std::to_string(gData->Coins);
}

void VehicleSelection::ShowOnly(int index) {
    for (const Ref<GameObject>& v : vehicles)
        if (v) v->SetActive(false);
    // An index out of range or an empty slot leaves every gun hidden. The sign is tested first
    // because a negative int would become a huge size_t.
    if (index >= 0 && static_cast<std::size_t>(index) < vehicles.size() && vehicles[static_cast<std::size_t>(index)])
        vehicles[static_cast<std::size_t>(index)]->SetActive(true);
}

// Also nullptr when the slot is empty or its object carries no lock controller, so callers must
// test the result.
VehicleLockController* VehicleSelection::Shown() const {
    if (currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= vehicles.size()) return nullptr;
    const Ref<GameObject>& v = vehicles[static_cast<std::size_t>(currentIndex)];
    return v ? v->GetComponent<VehicleLockController>() : nullptr;
}

void VehicleSelection::GunSelectionButtonPressed(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= vehicles.size()) {
        Log::Warning("VehicleSelection: no gun " + std::to_string(index));
        return;
    }
    currentIndex = index;
    ShowOnly(index);
    if (VehicleLockController* gun = Shown()) {
        gun->Unlock();
        // Holds pointers to the Ref members, so a bar that is not set can be skipped in the loop.
        const std::pair<Ref<rs::FillImage>*, float> bars[] = {
            {&Accuracy, gun->AccuracyValue}, {&Strength, gun->Strength}, {&Pressure, gun->Pressure}, {&Size, gun->Size}};
        for (const auto& [bar, value] : bars)
            if (*bar) (*bar)->fillAmount = value;
    }
    LevelSounds::Click();
}

void VehicleSelection::PurchaseVehicle() {
    LevelSounds::SpecialClick();
    VehicleLockController* gun = Shown();
    if (!gun || !gData) return;
    // A balance equal to the price is enough: 500 coins against a price of 500 opens the
    // confirmation.
    GameObject* screen = (gData->Coins < gun->price ? notEnoughCoinsScreen : areYouSureScreen).get();
    if (screen) screen->SetActive(true);
}

void VehicleSelection::YesPressed() {
    LevelSounds::SpecialClick();
    VehicleLockController* gun = Shown();
    if (areYouSureScreen) areYouSureScreen->SetActive(false);
    // The balance is asked again: the dialog may have outlived a change of gun or balance.
    if (gun && gData && gData->Coins >= gun->price) {
        // Purchase takes the coins itself, so nothing is deducted here.
        gun->Purchase();
    } else if (notEnoughCoinsScreen) {
        notEnoughCoinsScreen->SetActive(true);
    }
    ShowCoins();
}

void VehicleSelection::NoPressed() {
    LevelSounds::Click();
    if (areYouSureScreen) areYouSureScreen->SetActive(false);
}

void VehicleSelection::OkPressed() {
    LevelSounds::Click();
    if (notEnoughCoinsScreen) notEnoughCoinsScreen->SetActive(false);
}

void VehicleSelection::PlayButtonPressed() {
    LevelSounds::Click();
    // Stored before the scene change is requested, so the choice is already in GameData when the
    // next scene loads.
    if (gData) gData->PlayerSelected = currentIndex;
    if (GameManager::Instance) GameManager::Instance->ChangeScene("Loading");
}

void VehicleSelection::WatchVideoAd() {
    if (AdsHandler::Instance) AdsHandler::Instance->ShowRewardedVideo();
}

void VehicleSelection::ExitButtonPressed() { LevelSounds::Click(); }
void VehicleSelection::BackButtonPressed() { LevelSounds::Click(); }
