#pragma once
// The put-back spot on the pump: using it with the nozzle in the hand hangs the nozzle up.
#include "core/Game.h"
#include "platform/interaction/ActivateInteractable.h"

namespace rs {
class InteractionManager;
}

class GasNozzlePutBackInteractable : public rs::ActivateInteractable {
public:
    Ref<rs::InteractionManager> zell;

    void activate() override;
};
