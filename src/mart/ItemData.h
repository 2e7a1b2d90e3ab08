#pragma once
// One sale item on its shelf: the stock count kept under "QuantityOf" + name, the shelf
// models (the item object's children, hidden until stocked) and the sale price.
#include <memory>
#include <string>
#include <vector>

#include "core/Game.h"

namespace rs {
class Texture;
}

class ItemData : public Component {
public:
    std::shared_ptr<rs::Texture> itemImages;
    std::string itemNames;
    int AvailableQuantity = 0;
    int ItemPrice = 0;
    int itemIndex = 0;
    std::vector<Ref<GameObject>> products;
    int SalePrice = 0;

    void Start() override;

    void SetQuantityOfItemsAvailable();
    // Brings the shelf up to the stock count; never takes a model off.
    void ShowItemsInMarket();
    void SetSalePrice();

    // The price plus a tenth of it, in whole coins (truncated).
    static int MarkedUp(int price);
};
