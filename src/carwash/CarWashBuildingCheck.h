#pragma once
// The wash building's volume: walking out of it with the gun puts the gun back.
#include "core/Game.h"

class PowerWasherGunActivator;

class CarWashBuildingCheck : public Component {
public:
    Ref<PowerWasherGunActivator> activator;

    void OnTriggerExit(Collider& other) override;
};
