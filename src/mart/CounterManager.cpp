/*
 * Publishes the counter for other classes and runs the refusal of the customer being served: the
 * customer leaves angry, the panels swap, XP is lost and the outcome counts towards the next ad.
 */
#include "platform/engine/Random.h"
#include "platform/engine/Engine.h"
#include "mart/CounterManager.h"

#include "core/BehaviourExtensions.h"
#include "economy/ScoreManager.h"
#include "economy/UI_Manager.h"
#include "mart/CustomerController.h"
#include "mart/CustomerManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tutorial/TutorialManager.h"

void CounterManager::Start() { instance = this; }

void CounterManager::RefuseCustomerButtonPressed() {
    // Needs a customer at the counter. currentCustomerServed stays set for another 1.2 s, until
    // CustomerGoingBack releases it.
    currentCustomerServed->Customer_Unserved();
    UI_Manager::instance->ItemNotAvailablePanel->SetActive(false);
    UI_Manager::instance->CustomerUnservedPanel->SetActive(true);
    ScoreManager::instance->Subtract_XP(engine().random().Range(2, 6));
    if (PlayerPrefs::GetInt("ShowTutorial") == 1)
        TutorialManager::instance->ShowNotification("Keep on adding items in your Inventory to serve more Customers");
    CustomerManager::ShowAd();
    BehaviourExtensions::CallWithDelay(*this, [this] { Tutorial(); }, 2.0f);
}

void CounterManager::Tutorial() {
    // Checked again because this runs two seconds after the refusal and the setting may have
    // changed.
    if (PlayerPrefs::GetInt("ShowTutorial") != 1) return;
    TutorialManager::instance->ShowNotification("Go Outside to serve Gas Customers");
    TutorialManager::instance->GasStationDemo();
}
