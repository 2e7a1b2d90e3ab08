#pragma once
// The mart's counter: the counter-top model of each item, the close view of the counter, the
// sale and out-of-stock objects a customer's arrival shows, the mood sprites, and the
// refusal of a customer whose item is out of stock.
#include <memory>
#include <vector>

#include "core/Game.h"

namespace rs {
class Texture;
}
class CustomerController;

class CounterManager : public Component {
public:
    std::vector<Ref<GameObject>> itemsAvailable;
    // Published when it starts: nothing may reach it while the scene is being created.
    static inline Ref<CounterManager> instance;
    Ref<GameObject> CounterCamera;
    Ref<GameObject> CounterObj;
    Ref<GameObject> SaleItemObjActivator;
    Ref<GameObject> CurrentItemPurchase;
    Ref<CustomerController> currentCustomerServed;
    std::shared_ptr<rs::Texture> AngryCustomer;
    std::shared_ptr<rs::Texture> Happycustomer;
    std::shared_ptr<rs::Texture> ExcitedCustomer;
    Ref<GameObject> DealWithCustomerObj;

    void Start() override;

    void RefuseCustomerButtonPressed();
    void Tutorial();
};
