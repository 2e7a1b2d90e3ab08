/*
 * Runs a counter sale as a timed chain: activate starts the receipt, _FinalProduct swaps it for
 * the goods after 3 seconds, and CustomerServed finishes 2 seconds later. The last step also
 * undoes what the first changed, leaving the object inactive but ready for another sale.
 */
#include "mart/SaleItemZellActivator.h"

#include "mart/CounterManager.h"
#include "mart/CustomerController.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tutorial/TutorialManager.h"

void SaleItemZellActivator::activate() {
    if (auto* collider = GetComponent<rs::Collider>()) collider->SetEnabled(false);
    ActivateInteractable::activate();
    Receipt->SetActive(true);
    if (auto* printer = Receipt->GetComponent<rs::Animator>()) {
        // Each sale prints from the start of the motion.
        printer->Rewind();
        printer->SetEnabled(true);
    }
    particles->SetActive(false);
    Invoke(&SaleItemZellActivator::_FinalProduct, 3.0f);
}

void SaleItemZellActivator::_FinalProduct() {
    Receipt->SetActive(false);
    FinalProduct->SetActive(true);
    // The customer's item leaves the counter as the finished product appears.
    CounterManager::instance->CurrentItemPurchase->SetActive(false);
    Invoke(&SaleItemZellActivator::CustomerServed, 2.0f);
}

void SaleItemZellActivator::CustomerServed() {
    FinalProduct->SetActive(false);
    CounterManager::instance->currentCustomerServed->CustomerServed();
    // Undoes the switch-off in activate; without it the next sale could not be aimed at.
    if (auto* collider = GetComponent<rs::Collider>()) collider->SetEnabled(true);
    gameObject().SetActive(false);
    particles->SetActive(true);
    if (PlayerPrefs::GetInt("ShowTutorial") == 1) {
        TutorialManager::instance->ShowNotification("Go Outside to serve Gas Customers");
        TutorialManager::instance->GasStationDemo();
    }
}
