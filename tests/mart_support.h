#pragma once
// Drives the mart of the real GamePlay scene headless: the computer's screens by their
// buttons, customers walked to the counter by the navmesh, the counter's sale and refusal.
#include <string>

#include "forecourt_support.h"
#include "mart/CounterManager.h"
#include "mart/CustomerController.h"
#include "mart/CustomerManager.h"
#include "mart/InventoryManager.h"
#include "mart/ItemData.h"
#include "mart/ItemInfoDataUI.h"
#include "mart/ItemsList.h"
#include "mart/ItemsToPurchaseUI.h"
#include "platform/nav/NavMeshAgent.h"
#include "tutorial/ComputerScreenInteractable.h"
#include "tutorial/TutorialManager.h"

namespace mart_test {

class MartTest : public forecourt_test::ForecourtTest {
protected:
    void SetUp() override {
        ForecourtTest::SetUp();
        if (HasFatalFailure()) return;
        // Cars would only slow the run down; the mart is what is tested here.
        Forecourt().MaxCarsToSpawn = 0;
    }

    ItemsList& List() { return *ItemsList::instance; }
    InventoryManager& Inventory() { return *InventoryManager::instance; }
    CounterManager& Counter() { return *CounterManager::instance; }
    CustomerManager& Customers() { return *CustomerManager::instance; }
    TutorialManager& Tutorial() { return *engine.FindObjectOfType<TutorialManager>(true); }
    ItemData& Item(int k) { return *List().items[static_cast<std::size_t>(k)]; }
    ItemInfoDataUI& Entry(int k) { return *List().ItemData[static_cast<std::size_t>(k)]; }
    ItemsToPurchaseUI& Row(int k) { return *List().itemsToPurchaseData[static_cast<std::size_t>(k)]; }
    int Coins() { return rs::PlayerPrefs::GetInt("TotalCoins"); }
    int Xp() { return rs::PlayerPrefs::GetInt("XP"); }

    void Click(const std::string& name) {
        GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->GetComponent<rs::Button>()->Click()) << name << " could not be clicked";
        Frame();
    }
    // A button among several of one name ("Back"): the one on `screen`.
    void ClickOn(const Ref<GameObject>& screen, const std::string& name) {
        GameObject* o = screen->FindChild(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->GetComponent<rs::Button>()->Click()) << name << " could not be clicked";
        Frame();
    }
    void ClickEntry(int k) {
        ASSERT_TRUE(Entry(k).gameObject().GetComponent<rs::Button>()->Click());
        Frame();
    }

    // Behind the counter, where the player serves and reaches the computer.
    void StandBehindCounter() {
        Find("Player")->transform().SetPosition({5.3f, 0.04f, 12.5f});
        Frame();
    }
    void OpenComputer() {
        StandBehindCounter();
        ASSERT_EQ(Interact("Computer"), "");
        ASSERT_TRUE(Hud().ComputerScreen->activeSelf());
    }
    void OpenMarket() {
        OpenComputer();
        Click("MarketButtonPressed");
        ASSERT_TRUE(Inventory().MarketMenu->activeInHierarchy());
    }
    // Picks the entries, presses Next and lets the charges settle.
    void Order(std::initializer_list<int> entries) {
        for (int k : entries) ClickEntry(k);
        Click("NextButtonPressed");
        Advance(0.3);
    }

    // Runs until `done` holds, for at most `seconds` of game time.
    bool RunUntil(double seconds, const std::function<bool()>& done) {
        for (double t = 0.0; t < seconds; t += 0.02) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // The first customer of the next wave, once it has chosen what it wants.
    CustomerController& NextCustomer() {
        EXPECT_TRUE(RunUntil(30.0, [&] { return !Customers().customersSpawned.empty() &&
                                                Customers().customersSpawned.back()->itemTOPurchase; }));
        return *Customers().customersSpawned.back();
    }
    // Walks a customer wanting item `k` to the counter and waits for its arrival there.
    CustomerController& CustomerAtCounter(int k) {
        CustomerController& c = NextCustomer();
        c.itemTOPurchase = &Item(k);
        EXPECT_TRUE(RunUntil(60.0, [&] { return c.isMoveToCounter && c.isReached; })) << "the customer never reached the counter";
        return c;
    }
};

}  // namespace mart_test
