#pragma once
// One row of the order summary: the item, its quantity with + and − and the row's total.
#include "core/Game.h"

namespace rs {
class Image;
class Text;
}  // namespace rs

class ItemsToPurchaseUI : public Component {
public:
    Ref<rs::Image> itemImage;
    Ref<rs::Text> Quantity;
    Ref<rs::Text> ItemPrice;
    Ref<rs::Text> ItemName;
    int itemIndex = 0;
    int quantity = 1;
    int costPerItem = 0;
    int TotalPrice = 0;

    void Start() override;

    void IncreaseQuantityButtonPressed();
    void DecreaseQuantityButtonPressed();

private:
    void Refresh();
};
