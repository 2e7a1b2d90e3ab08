#pragma once
// The item on the counter: using it prints the receipt (3 s), shows the finished purchase
// (2 s), then hands it to the customer at the counter. Its collider is off for the sale, so
// a second press finds nothing to aim at.
#include "core/Game.h"
#include "platform/interaction/ActivateInteractable.h"

class SaleItemZellActivator : public rs::ActivateInteractable {
public:
    Ref<GameObject> Receipt;
    Ref<GameObject> FinalProduct;
    Ref<GameObject> particles;

    void activate() override;
    void _FinalProduct();
    void CustomerServed();
};
