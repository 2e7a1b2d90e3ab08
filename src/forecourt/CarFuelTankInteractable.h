#pragma once
// The fuel-tank interactable that the forecourt moves onto the car at the pump: using it with
// the nozzle in the hand starts the fuelling.
#include "core/Game.h"
#include "platform/interaction/ActivateInteractable.h"

namespace rs {
class InteractionManager;
}

class CarFuelTankInteractable : public rs::ActivateInteractable {
public:
    Ref<rs::InteractionManager> zell;
    bool isMove = false;
    Ref<Transform> CamPos;
    Ref<GameObject> ZELL_Camera;

    void activate() override;
};
