/*
 * Keeps a chosen amount, its price and a preview of the resulting stock in step while the player
 * adjusts an order. OnEnable takes a snapshot of the stock, the amount buttons change
 * FuelToPurchase and pass through SetPrice, and RefillButtonPressed charges the amount and price
 * set last. The saved TotalFuel grows at purchase, so the tanker's run only shows the delivery.
 */
#include "forecourt/FuelSupplyController.h"

#include <cmath>
#include <string>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "economy/ScoreManager.h"
#include "economy/UI_Manager.h"
#include "forecourt/GasolineTankerFilling.h"
#include "forecourt/GeneralNumber.h"
#include "platform/paths/PathMover.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Text.h"

int FuelSupplyController::PriceFor(float litres) {
    // The two parts are truncated separately: 10 L gives 4 + 10 = 14 coins, 100 L gives 45 + 100 =
    // 145.
    const float charge = litres * 0.45f;
    return static_cast<int>(charge) + static_cast<int>(litres);
}

void FuelSupplyController::OnEnable() {
    Log::Info("On enable is caleed");
    // The previews build on this snapshot; stock changes made while the panel stays open do not
    // reach it until the next enable.
    FuelAvailable = PlayerPrefs::GetFloat("TotalFuel");
    FuelFillAmount->fillAmount = FuelAvailable / TotalCapacity;
    // Every opening starts from 100 L and its price, so a purchase never buys 0 L for 0 coins.
    AddFuel = kOpeningAmount;
    FuelToPurchase = static_cast<float>(AddFuel);
    AddFuelText->text = std::to_string(AddFuel) + " L";
    priceToPay = PriceFor(FuelToPurchase);
    PriceToPay->text = "Price To Pay: " + std::to_string(priceToPay);
    FuelAvailableText->text = GeneralNumber(FuelAvailable) + "/" + GeneralNumber(TotalCapacity);
}

void FuelSupplyController::AddMoreFuel() {
    if (AddFuel < kMaxAmount) {
        AddFuel += kAmountStep;
        AddFuelText->text = std::to_string(AddFuel) + " L";
    }
    FuelToPurchase = static_cast<float>(AddFuel);
    SetPrice();
    ClickSound();
}

void FuelSupplyController::Minus() {
    if (AddFuel > kMinAmount) {
        AddFuel -= kAmountStep;
        AddFuelText->text = std::to_string(AddFuel) + " L";
    }
    FuelToPurchase = static_cast<float>(AddFuel);
    SetPrice();
    ClickSound();
}

void FuelSupplyController::FuelSetButtonPressed(int fuel) {
    // AddFuel keeps its value, so the next plus or minus counts on from there: with AddFuel at
    // 100, a preset of 200 followed by plus orders 110 L.
    FuelToPurchase = static_cast<float>(fuel);
    SetPrice();
    ClickSound();
}

void FuelSupplyController::SetPrice() {
    FuelAvailableText->text = GeneralNumber(FuelAvailable + FuelToPurchase) + "/" + GeneralNumber(TotalCapacity);
    priceToPay = PriceFor(FuelToPurchase);
    PriceToPay->text = "Price To Pay: " + std::to_string(priceToPay);
    FuelReFill();
}

void FuelSupplyController::FuelReFill() { FuelFillAmount->fillAmount = (FuelAvailable + FuelToPurchase) / TotalCapacity; }

void FuelSupplyController::RefillButtonPressed() {
    if (PlayerPrefs::GetInt("TotalCoins") < priceToPay) {
        UI_Manager::instance->NoCoinsDialog->SetActive(true);
    } else {
        GasolineTankerFilling& tanker = *GasolineTankerFilling::instance;
        Transform& truck = tanker.oilTanker->transform();
        truck.SetPosition(tanker.oilTankerInitialPos->position());
        truck.SetRotation(tanker.oilTankerInitialPos->rotation());
        if (auto* mover = tanker.oilTanker->GetComponent<PathMover>()) mover->StartMoving();
        tanker.oilTanker->SetActive(true);

        InProgressNotif->SetActive(true);
        // The button stays locked until GasolineTankerFilling::timer ends, which keeps a second
        // order from moving the truck back mid-run.
        if (auto* refill = RefillButton->GetComponent<rs::Button>()) refill->interactable = false;
        // Adds to the saved stock rather than to FuelAvailable, which may be out of date by now.
        PlayerPrefs::SetFloat("TotalFuel", PlayerPrefs::GetFloat("TotalFuel") + FuelToPurchase);
        ScoreManager::instance->Sub_Coins(priceToPay);
    }
    ClickSound();
}

void FuelSupplyController::ClickSound() { SoundManager::Instance()->ButtonSoundPlay(AudioClipsSource::Instance->ButtonClick); }
