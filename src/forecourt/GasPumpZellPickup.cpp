/*
 * Adds the pump's side effects to the kit's pick-up handling and enforces the leash. Taking the
 * nozzle swaps the pipe for the put-back spot, and Update reverses that swap when the nozzle gets
 * too far away.
 */
#include "forecourt/GasPumpZellPickup.h"

#include "forecourt/GasFillingController.h"
#include "platform/interaction/InteractionManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tutorial/TutorialManager.h"

void GasPumpZellPickup::doPickupPutdown(bool isPutBack) {
    rs::PickupInteractable::doPickupPutdown(isPutBack);
    GasFillingController& forecourt = *GasFillingController::instance;
    // The base call has already run, so this tests the state the kit left behind, not the state
    // before the click.
    if (pickedUp) {
        forecourt.GasNozzlePipe->SetActive(false);
        forecourt.GasNozzlePutBack->SetActive(true);
        if (PlayerPrefs::GetInt("ShowTutorial") == 1) TutorialManager::instance->NozzleObj->SetActive(false);
        // Cleared again so the kit's own handling always takes its pick-up branch next time.
        pickedUp = false;
        if (isPutBack && playSounds) {
            beingPutBack = true;
            Log::Error("Being put back");
            forecourt.ReturnNozzleToRest();
            PlayRandom(putBackSounds);
        }
    } else {
        beingPutBack = false;
        pickedUp = true;
        if (playSounds) PlayRandom(pickupSounds);
    }
}

void GasPumpZellPickup::Update() {
    GasFillingController* forecourt = GasFillingController::instance.get();
    if (!forecourt || !PutBackLocation) return;
    // Exactly 3 units is still allowed. Returning the nozzle to rest below brings it back to the
    // pump, so the release does not repeat each frame.
    const float away = glm::distance(forecourt->GasNozzle->transform().position(), PutBackLocation->transform().position());
    if (away <= kLeash) return;
    zell->heldObject.reset();
    forecourt->GasNozzlePutBack->SetActive(false);
    forecourt->GasNozzlePipe->SetActive(true);
    forecourt->ReturnNozzleToRest();
}
