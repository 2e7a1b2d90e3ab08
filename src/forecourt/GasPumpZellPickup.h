#pragma once
// The pump's nozzle: picked up with the interaction kit, leashed to the pump at 3 units.
#include "core/Game.h"
#include "platform/interaction/PickupInteractable.h"

namespace rs {
class InteractionManager;
}

class GasPumpZellPickup : public rs::PickupInteractable {
public:
    Ref<GameObject> NozzleTransform;
    Ref<GameObject> PutBackLocation;
    Ref<rs::InteractionManager> zell;

    static constexpr float kLeash = 3.0f;

    void doPickupPutdown(bool isPutBack) override;
    void Update() override;
};
