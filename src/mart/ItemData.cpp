/*
 * Loads an item's saved stock, shows that many shelf models and works out the sale price.
 * CustomerServed lowers the count and saves it through SetQuantityOfItemsAvailable.
 */
#include "mart/ItemData.h"

#include "platform/prefs/PlayerPrefs.h"

void ItemData::Start() {
    AvailableQuantity = PlayerPrefs::GetInt("QuantityOf" + itemNames);
    ShowItemsInMarket();
    SetSalePrice();
}

void ItemData::SetQuantityOfItemsAvailable() { PlayerPrefs::SetInt("QuantityOf" + itemNames, AvailableQuantity); }

void ItemData::ShowItemsInMarket() {
    products.clear();
    for (Transform* child : transform().children()) products.emplace_back(&child->gameObject());
    // Capped at the number of models: 8 in stock with 5 children shows 5.
    const int shown = AvailableQuantity >= static_cast<int>(products.size()) ? static_cast<int>(products.size())
                                                                             : AvailableQuantity;
    for (int k = 0; k < shown; ++k) products[static_cast<std::size_t>(k)]->SetActive(true);
}

// Integer division drops the fraction: 25 becomes 27, and prices below 10 stay unchanged.
int ItemData::MarkedUp(int price) { return price + (price * 10) / 100; }

void ItemData::SetSalePrice() { SalePrice = MarkedUp(ItemPrice); }
