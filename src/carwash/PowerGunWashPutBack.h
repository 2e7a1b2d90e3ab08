#pragma once
// The put-back zone at the gun stand: the put-back button shows while the washer is inside.
#include "core/Game.h"

class PowerWasherGunActivator;

class PowerGunWashPutBack : public Component {
public:
    Ref<PowerWasherGunActivator> gun;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};
