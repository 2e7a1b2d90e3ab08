#include "forecourt/GasolineTankerFilling.h"

#include "ads/AdsHandler.h"
#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "economy/UI_Manager.h"
#include "forecourt/FuelSupplyController.h"
#include "forecourt/GasFillingController.h"
#include "forecourt/GeneralNumber.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

void GasolineTankerFilling::Awake() {
    instance = this;
    time = 8.0f;
    if (!PlayerPrefs::HasKey("TotalFuel")) PlayerPrefs::SetFloat("TotalFuel", 30.0f);
}

void GasolineTankerFilling::StartFillingTanker() {
    progress->SetValue(0.0f);
    fill->fillAmount = 0.0f;
    fillAm = 0.0f;
    porgressPerc->text = "0%";
    UI_Manager& hud = *UI_Manager::instance;
    hud.FuelRefillingScreen->SetActive(true);
    hud.PlayerControls->SetActive(false);
    GasFillingController& forecourt = *GasFillingController::instance;
    forecourt.Zell_player->SetActive(false);
    forecourt.Zell_interaction->SetActive(false);
    Cam->SetActive(true);
    pipes->SetActive(true);
    StartCoroutine(timer());
}

Routine GasolineTankerFilling::timer() {
    while (progress->value() < 100.0f) {
        Log::Info("Start timer");
        progress->SetValue(progress->value() + 1.0f);
        // Full once 3 x the steps reach the stock, so a stock of 0 (the bought litres sold
        // before the tanker came) shows full rather than 0/0.
        const float stock = PlayerPrefs::GetFloat("TotalFuel");
        fill->fillAmount = fillAm >= stock ? 1.0f : fillAm / stock;
        fillAm += 3.0f;
        porgressPerc->text = GeneralNumber(progress->value()) + " %";
        co_await WaitForSeconds{kStepSeconds};
    }
    // The controls come back first, so a missing piece below still leaves the game playable;
    // a car's fill screen that was up before the tanker came keeps them parked until it closes.
    UI_Manager& hud = *UI_Manager::instance;
    const bool filling = hud.CarFuelManagerPanel && hud.CarFuelManagerPanel->activeSelf();
    hud.PlayerControls->SetActive(!filling);
    hud.FuelRefillingScreen->SetActive(false);
    FuelSupplyController& panel = *FuelSupplyController::instance;
    panel.InProgressNotif->SetActive(false);
    if (auto* refill = panel.RefillButton->GetComponent<rs::Button>()) refill->interactable = true;
    hud.FuelAvailable->text = GeneralNumber(PlayerPrefs::GetFloat("TotalFuel"));
    GasFillingController& forecourt = *GasFillingController::instance;
    forecourt.Zell_player->SetActive(!filling);
    forecourt.Zell_interaction->SetActive(!filling);
    oilTanker->SetActive(false);
    Cam->SetActive(false);
    pipes->SetActive(false);
    SoundManager::Instance()->GasFillingSoundCompletePlay(AudioClipsSource::Instance->GasFillCompleteSound);
    Invoke(&GasolineTankerFilling::ShowAd, 0.5f);
    Invoke(&GasolineTankerFilling::showRateUsDialog, 2.5f);
}

void GasolineTankerFilling::ShowAd() { AdsHandler::Instance->AdmobThenOrrin(); }

void GasolineTankerFilling::showRateUsDialog() { UI_Manager::instance->showRateUsDialog(); }
