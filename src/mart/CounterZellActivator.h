#pragma once
// The counter's interactable, shown while a customer whose item is out of stock waits: the
// close view of the counter and the item-not-available panel filled from the wanted item.
#include "core/Game.h"
#include "platform/interaction/ActivateInteractable.h"

class CounterZellActivator : public rs::ActivateInteractable {
public:
    void activate() override;
};
