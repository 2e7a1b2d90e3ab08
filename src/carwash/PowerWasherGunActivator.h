#pragma once
// The gun stand: using it swaps the first-person player and the station HUD for the
// power-washer rig and the washing HUD; GunPutBack swaps them back, leaving the walker
// where the washer stood.
#include "core/Game.h"
#include "platform/interaction/ActivateInteractable.h"

class PowerWasherGunActivator : public rs::ActivateInteractable {
public:
    Ref<GameObject> ZellInteractionManager;
    Ref<GameObject> ZELL_Player;
    Ref<GameObject> PowerWasherPlayer;
    Ref<GameObject> DummyGun;
    Ref<GameObject> PutBack;
    bool isPowerWashPlayer = false;

    void activate() override;
    void GunPutBack();
};
