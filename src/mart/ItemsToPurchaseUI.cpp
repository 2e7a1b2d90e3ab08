/*
 * Keeps one row's quantity and total in step with its labels, then has ItemsList add up the order
 * again.
 */
#include "mart/ItemsToPurchaseUI.h"

#include <limits>
#include <string>

#include "mart/ItemsList.h"
#include "platform/ui/Text.h"

void ItemsToPurchaseUI::Start() {
    // Read once, while the label still shows the unit price; Refresh overwrites it with the total,
    // 45 for three at 15.
    costPerItem = ItemsList::LabelNumber(ItemPrice.get());
    TotalPrice = ItemsList::Product(costPerItem, quantity);
}

void ItemsToPurchaseUI::IncreaseQuantityButtonPressed() {
    // No limit but the counter's own: a stored count never wraps.
    if (quantity < std::numeric_limits<int>::max()) ++quantity;
    Refresh();
}

void ItemsToPurchaseUI::DecreaseQuantityButtonPressed() {
    if (quantity < 2) return;
    --quantity;
    Refresh();
}

void ItemsToPurchaseUI::Refresh() {
    Quantity->text = std::to_string(quantity);
    TotalPrice = ItemsList::Product(quantity, costPerItem);
    ItemPrice->text = std::to_string(TotalPrice);
    ItemsList::instance->CalculateCharges();
}
