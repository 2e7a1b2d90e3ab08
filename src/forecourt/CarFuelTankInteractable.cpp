/*
 * Checks the nozzle and the stock, then hands over from walking to the fuelling screen. The held
 * nozzle is swapped for a dummy that tweens into the tank, a second camera takes over, and the
 * forecourt hides the player and stops the car's patience. No fuel is deducted here; that waits
 * for FuelFillingComplete.
 */
#include "forecourt/CarFuelTankInteractable.h"

#include "economy/UI_Manager.h"
#include "forecourt/CarFuelDemand.h"
#include "forecourt/GasFillingController.h"
#include "platform/interaction/InteractionManager.h"
#include "platform/interaction/PickupInteractable.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "tutorial/TutorialManager.h"

void CarFuelTankInteractable::activate() {
    rs::ActivateInteractable::activate();
    if (!zell->heldObject) {
        interactionString = "Pick up the Gas Nozzle First";
        return;
    }
    interactionString = "Click to fill the Gas in Car";
    GasFillingController& forecourt = *GasFillingController::instance;
    // Needs a current car: CarFuelDemand sets it before showing this tank, and both ways of
    // finishing hide the tank before clearing it.
    CarFuelDemand& car = *forecourt.currentCarServing;
    if (PlayerPrefs::GetFloat("TotalFuel") < car.CurrentFuelDemand) {
        UI_Manager::instance->NotEnoughGasScreen->SetActive(true);
        return;
    }

    forecourt.GasNozzlePipe->SetActive(true);
    Transform& dummy = forecourt.GasNozzleDummy->transform();
    const Transform& held = zell->heldObject->transform();
    // The pose is copied before the hand is emptied, so the dummy appears where the nozzle was
    // held.
    dummy.SetPosition(held.position());
    dummy.SetRotation(held.rotation());
    zell->heldObject.reset();
    forecourt.GasNozzlePutBack->SetActive(false);
    forecourt.ReturnNozzleToRest();
    forecourt.GasNozzleDummy->SetActive(true);
    isMove = true;

    const Transform& inTank = *car.GasNozzlePositionInCarTank;
    Tween::LocalMove(dummy, inTank.position(), 1.0f);
    Tween::LocalRotate(dummy, inTank.eulerAngles(), 1.0f);

    Transform& fillingCamera = forecourt.GasNozzleCamera->transform();
    fillingCamera.SetPosition(ZELL_Camera->transform().position());
    fillingCamera.SetRotation(ZELL_Camera->transform().rotation());
    forecourt.GasNozzleCamera->SetActive(true);

    UI_Manager::instance->CarFuelManagerPanel->SetActive(true);
    forecourt.CarReadyForFuel();
    TutorialManager::instance->TutorialComplete();
}
