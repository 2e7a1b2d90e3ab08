/*
 * Empties the player's hand and returns the nozzle to the pump, showing the pipe and hiding the
 * put-back spot; an empty hand changes nothing.
 */
#include "forecourt/GasNozzlePutBackInteractable.h"

#include "forecourt/GasFillingController.h"
#include "platform/interaction/InteractionManager.h"

void GasNozzlePutBackInteractable::activate() {
    rs::ActivateInteractable::activate();
    if (!zell->heldObject) return;
    zell->heldObject.reset();
    GasFillingController& forecourt = *GasFillingController::instance;
    forecourt.ReturnNozzleToRest();
    forecourt.GasNozzlePipe->SetActive(true);
    forecourt.GasNozzlePutBack->SetActive(false);
}
