/*
 * Opens the close view of the counter and fills the item-not-available panel from the item the
 * current customer wants.
 */
#include "mart/CounterZellActivator.h"

#include <string>

#include "economy/UI_Manager.h"
#include "mart/CounterManager.h"
#include "mart/CustomerController.h"
#include "mart/ItemData.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void CounterZellActivator::activate() {
    ActivateInteractable::activate();
    // Requires a published counter and a current customer with an item chosen. Once the panel is
    // up, StockArrived no longer switches to a sale.
    CounterManager& counter = *CounterManager::instance;
    counter.CounterCamera->SetActive(true);
    UI_Manager& ui = *UI_Manager::instance;
    ui.ItemNotAvailablePanel->SetActive(true);
    const ItemData& wanted = *counter.currentCustomerServed->itemTOPurchase;
    ui.itemImage->sprite = wanted.itemImages;
    ui.itemName->text = wanted.itemNames;
    ui.itemPrice->text = std::to_string(wanted.ItemPrice);
    counter.CounterObj->SetActive(false);
}
