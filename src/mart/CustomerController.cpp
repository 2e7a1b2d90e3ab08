/*
 * Drives a customer as a state machine made of the flags isReached, isMoveToCounter, isInQueue and
 * isDestroyNow. Update watches the agent and, on arrival, lets the flags choose between the
 * counter, the line, leaving and shopping. CounterManager's currentCustomerServed works as the
 * lock on the counter: GoToCounter takes it, and CustomerGoingBack releases it before the next in
 * line is called. Serving and refusing both start the walk out at once and change the flags 1.2 s
 * later.
 */
#include "platform/engine/Random.h"
#include "platform/engine/Log.h"
#include "platform/engine/Engine.h"
#include "mart/CustomerController.h"

#include <algorithm>
#include <limits>

#include "economy/ScoreManager.h"
#include "economy/UI_Manager.h"
#include "mart/CounterManager.h"
#include "mart/CustomerManager.h"
#include "mart/IkControl.h"
#include "mart/ItemData.h"
#include "mart/ItemsList.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "tutorial/TutorialManager.h"

namespace {
// The queue spot counter lives for one run of the application, which is one engine.
const bool kQueueReset = [] {
    // QueueCount is static, so without this reset a new engine in the same process would start
    // from the previous run's spot.
    StaticResets::Add([] { CustomerController::QueueCount = 0; });
    return true;
}();
}  // namespace

void CustomerController::Awake() {
    (void)kQueueReset;
    agent = GetComponent<rs::NavMeshAgent>();
    // The wave enables it once the customer stands at its spawn point.
    if (agent) agent->SetEnabled(false);
}

void CustomerController::Start() {
    HandObj->SetActive(false);
    currentMood = CustomerState::Neutral;
    MoodController();
    Invoke(&CustomerController::GoToMarket, 1.5f);
    // With an empty list customerShoppingTime keeps its value, by default 0, and the customer
    // heads for the counter as soon as it reaches the shelf.
    if (!CustomerShoppingTimings.empty()) {
        const int last = static_cast<int>(CustomerShoppingTimings.size()) - 1;
        customerShoppingTime = CustomerShoppingTimings[static_cast<std::size_t>(engine().random().Range(0, last))];
    }
}

void CustomerController::WalkTo(const Transform& place) { agent->SetDestination(place.position()); }

void CustomerController::SetReachedParameter(bool value) {
    if (auto* animator = GetComponent<rs::Animator>()) animator->SetBool("IsReached", value);
}

void CustomerController::GoToMarket() {
    WalkTo(*NavMeshDestination);
    const std::vector<Ref<ItemData>>& items = ItemsList::instance->items;
    // The item is drawn from the front of the list, so the order of items decides what can be
    // wanted early on: with 3 unlocked, the index lies within 0 to 2.
    const int eligible = ItemsList::UnlockedCount(PlayerPrefs::GetInt("XP"), static_cast<int>(items.size()));
    if (eligible > 0) itemTOPurchase = items[static_cast<std::size_t>(engine().random().Range(0, eligible - 1))];
}

void CustomerController::Update() {
    rs::NavMeshAgent* walker = agent.get();
    // Without a path the remaining distance says nothing about arrival, so the check waits for
    // one. isReached makes the arrival steps below run once per leg.
    if (!walker || !walker->isActiveAndEnabled() || !walker->hasPath() || isReached) return;
    if (walker->remainingDistance() >= 0.1f) {
        if (isMoveToCounter) KeepHeadingForCounter(*walker);
        return;
    }
    isReached = true;
    SetReachedParameter(true);
    // The counter is tested before the line because a customer called out of the line still has
    // isInQueue set; the other order would leave it standing at the counter unserved.
    if (isMoveToCounter) {
        CustomerReachedNearCounter();
    } else if (isInQueue) {
        Log::Info("Make a queueu");
    } else if (isDestroyNow) {
        Destroy(gameObject(), 0.2f);
    } else {
        StartCoroutine(Shopping());
    }
}

void CustomerController::KeepHeadingForCounter(rs::NavMeshAgent& walker) {
    // Whoever is called must get there: one pinned for a while by people standing in its way
    // steps up to the counter rather than holding it for good.
    constexpr float kHeadway = 0.1f, kStallSeconds = 6.0f;
    const float left = walker.remainingDistance();
    // Headway is measured against the best distance so far, not the last frame, so slow progress
    // still adds up. From a best of 5.0, reaching 4.95 keeps the stall clock running, while 4.85
    // becomes the new best and clears it.
    if (left < bestToCounter_ - kHeadway) {
        bestToCounter_ = left;
        stalledFor_ = 0.0f;
        return;
    }
    stalledFor_ += engine().time().deltaTime;
    if (stalledFor_ < kStallSeconds) return;
    stalledFor_ = 0.0f;
    walker.Warp(NavMeshDestination->position());
}

// Counts whole seconds from the arrival at the shelf: with a shopping time of 3 it waits at 0, 1
// and 2, then moves on after three waits.
Routine CustomerController::Shopping() {
    while (true) {
        if (startTimer >= customerShoppingTime) {
            MovingToCounter();
            co_return;
        }
        ++startTimer;
        co_await WaitForSeconds{1.0f};
    }
}

// Whether the counter is free is decided here, when shopping ends; a customer that joins the line
// is later called by MoveNextCustomerToCounterFromQueue.
void CustomerController::MovingToCounter() {
    if (CounterManager::instance->currentCustomerServed)
        MakeAQueue();
    else
        GoToCounter();
}

void CustomerController::GoToCounter() {
    isReached = false;
    isMoveToCounter = true;
    // The largest float makes the first measured distance count as headway, so an earlier walk
    // cannot affect the stall check.
    bestToCounter_ = std::numeric_limits<float>::max();
    stalledFor_ = 0.0f;
    NavMeshDestination = &CustomerManager::instance->CounterPosition->transform();
    WalkTo(*NavMeshDestination);
    SetReachedParameter(false);
    // The counter is claimed when the walk starts, not on arrival, so anyone who finishes shopping
    // meanwhile joins the line.
    CounterManager::instance->currentCustomerServed = this;
}

void CustomerController::MakeAQueue() {
    isReached = false;
    isInQueue = true;
    SetReachedParameter(false);
    NavMeshDestination = CustomerManager::instance->Queue[static_cast<std::size_t>(QueueCount)];
    WalkTo(*NavMeshDestination);
    // The first to wait takes spot 0 and raises the count to 1; the next takes spot 1 and leaves
    // the count there. Queue must have an entry for each value the count reaches.
    if (QueueCount <= 0) ++QueueCount;
    CustomerManager::instance->customersInQueue.emplace_back(this);
}

void CustomerController::MoveInFrontInQueue() {
    isReached = false;
    isInQueue = true;
    SetReachedParameter(false);
    NavMeshDestination = CustomerManager::instance->Queue[static_cast<std::size_t>(QueueCount)];
    WalkTo(*NavMeshDestination);
    // Runs after the manager has lowered the count: at 0 this customer gets spot 0 and the count
    // returns to 1, so the next arrival is sent to spot 1.
    if (QueueCount <= 1) ++QueueCount;
}

void CustomerController::CustomerReachedNearCounter() {
    transform().localRotation = CustomerManager::instance->CounterPosition->transform().localRotation;
    if (PlayerPrefs::GetInt("ShowTutorial") == 0) UI_Manager::instance->SetNotificationISCustomer(true);
    CounterManager& counter = *CounterManager::instance;
    const char* hint = nullptr;
    // Out of stock, the counter offers the refusal; otherwise it shows the item's counter model
    // and the sale object. itemIndex must be a valid position in itemsAvailable.
    if (itemTOPurchase->AvailableQuantity <= 0) {
        counter.DealWithCustomerObj->SetActive(true);
        hint = "Deal with customer by clicking on the Counter";
    } else {
        counter.CurrentItemPurchase = counter.itemsAvailable[static_cast<std::size_t>(itemTOPurchase->itemIndex)];
        counter.CurrentItemPurchase->SetActive(true);
        counter.SaleItemObjActivator->SetActive(true);
        currentMood = CustomerState::Excited;
        MoodController();
        hint = "Deal with customer by clicking on the item";
    }
    // TutorialCounter lets this hint appear for the first customer only, until something sets it
    // back to 0.
    if (PlayerPrefs::GetInt("ShowTutorial") == 1 && TutorialManager::TutorialCounter == 0) {
        TutorialManager::instance->ShowNotification(hint);
        TutorialManager::TutorialCounter = 1;
    }
}

void CustomerController::StockArrived() {
    CounterManager& counter = *CounterManager::instance;
    // An active DealWithCustomerObj is the sign that the refusal is on offer; without it there is
    // nothing to switch to a sale.
    if (!itemTOPurchase || itemTOPurchase->AvailableQuantity <= 0 || !counter.DealWithCustomerObj->activeSelf()) return;
    if (UI_Manager::instance && UI_Manager::instance->ItemNotAvailablePanel &&
        UI_Manager::instance->ItemNotAvailablePanel->activeSelf())
        return;
    counter.DealWithCustomerObj->SetActive(false);
    counter.CurrentItemPurchase = counter.itemsAvailable[static_cast<std::size_t>(itemTOPurchase->itemIndex)];
    counter.CurrentItemPurchase->SetActive(true);
    counter.SaleItemObjActivator->SetActive(true);
    currentMood = CustomerState::Excited;
    MoodController();
}

void CustomerController::MoodController() {
    rs::Image& icon = *MoodEmoji;
    // Switched on first so that a change from Neutral to another mood makes the icon visible
    // again.
    icon.gameObject().SetActive(true);
    const CounterManager& counter = *CounterManager::instance;
    switch (currentMood) {
        case CustomerState::Neutral: icon.gameObject().SetActive(false); break;
        case CustomerState::Angry: icon.sprite = counter.AngryCustomer; break;
        case CustomerState::Happy: icon.sprite = counter.Happycustomer; break;
        case CustomerState::Excited: icon.sprite = counter.ExcitedCustomer; break;
    }
}

void CustomerController::WalkOut() {
    const std::vector<Ref<Transform>>& exits = CustomerManager::instance->WentBackPosition;
    const int last = static_cast<int>(exits.size()) - 1;
    WalkTo(*exits[static_cast<std::size_t>(engine().random().Range(0, last))]);
    SetReachedParameter(false);
}

void CustomerController::CustomerServed() {
    // The count is lowered and then saved, so the stored stock already leaves out the item being
    // carried away.
    --itemTOPurchase->AvailableQuantity;
    itemTOPurchase->SetQuantityOfItemsAvailable();
    currentMood = CustomerState::Happy;
    MoodController();
    if (auto* ik = GetComponent<IkControl>()) ik->ikActive = true;
    HandObj->SetActive(true);
    // isReached is still true from the arrival at the counter, so Update ignores this walk until
    // CustomerGoingBack clears it.
    WalkOut();
    Invoke(&CustomerController::CustomerGoingBack, 1.2f);
    Invoke(&CustomerController::ItemSold, 1.2f);
    if (auto* source = GetComponent<rs::AudioSource>()) source->Play();
    CustomerManager::ShowAd();
}

void CustomerController::ItemSold() {
    UI_Manager::instance->ItemSoldPanel->SetActive(true);
    ScoreManager& score = *ScoreManager::instance;
    // The player earns SalePrice, the marked-up price, not ItemPrice.
    score.ADD_Coins(itemTOPurchase->SalePrice);
    score.ADD_XP(engine().random().Range(2, 6));
    score.ADD_Tip(engine().random().Range(3, 6));
}

void CustomerController::Customer_Unserved() {
    currentMood = CustomerState::Angry;
    MoodController();
    WalkOut();
    Invoke(&CustomerController::CustomerGoingBack, 1.2f);
}

void CustomerController::CustomerGoingBack() {
    // Both flags must be cleared, since Update tests them before isDestroyNow and the customer
    // would otherwise never be destroyed at the exit.
    isMoveToCounter = false;
    isInQueue = false;
    isDestroyNow = true;
    isReached = false;
    CustomerManager& manager = *CustomerManager::instance;
    // Leaving the list frees a place for the next wave while this customer is still walking out.
    std::erase_if(manager.customersSpawned, [this](const Ref<CustomerController>& c) { return c.get() == this; });
    // Must come before the call below, which sets this to the next customer through GoToCounter;
    // clearing it afterwards would mark a taken counter as free.
    CounterManager::instance->currentCustomerServed = nullptr;
    manager.MoveNextCustomerToCounterFromQueue();
}
