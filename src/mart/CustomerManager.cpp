/*
 * Spawns waves of customers on a timer that re-arms itself, and moves the line forward each time a
 * customer leaves the counter. customersSpawned limits the size of a wave and customersInQueue
 * keeps the order of arrival.
 */
#include "platform/engine/Random.h"
#include "platform/engine/Engine.h"
#include "mart/CustomerManager.h"

#include "ads/AdsHandler.h"
#include "core/BehaviourExtensions.h"
#include "mart/CustomerController.h"
#include "platform/nav/NavMeshAgent.h"

namespace {
// The ad counter lives for one run of the application, which is one engine.
const bool kAdCounterReset = [] {
    StaticResets::Add([] { CustomerManager::AdCounter = 0; });
    return true;
}();
}  // namespace

void CustomerManager::Start() {
    (void)kAdCounterReset;
    instance = this;
    BehaviourExtensions::CallWithDelay(*this, [this] { SpawnCustomer(); }, 8.0f);
}

void CustomerManager::SpawnCustomer() {
    // With a limit of 4 and 3 customers in the mart, free is 1 and one customer comes; at 0 the
    // wave is skipped, but the timer below still restarts.
    const int free = MaxNumberOfCustomersCanSpawn - static_cast<int>(customersSpawned.size());
    if (free > 0) {
        Random& random = engine().random();
        NumberOfCustomersToSpawn = random.Range(1, free);
        for (int i = 0; i < NumberOfCustomersToSpawn; ++i) {
            const auto pick = [&random](std::size_t size) {
                return static_cast<std::size_t>(random.Range(0, static_cast<int>(size) - 1));
            };
            GameObject* copy = Customers[pick(Customers.size())].Instantiate();
            auto* customer = copy->GetComponent<CustomerController>();
            customersSpawned.emplace_back(customer);
            const Transform& spawn = *spawnPoints[pick(spawnPoints.size())];
            copy->transform().SetPosition(spawn.position());
            copy->transform().SetRotation(spawn.rotation());
            // Each customer of a wave gets its own shelf spot, so StorePosition needs as many
            // entries as the largest wave. The agent is enabled only after the copy has been
            // placed.
            customer->NavMeshDestination = StorePosition[static_cast<std::size_t>(i)];
            customer->agent->SetEnabled(true);
            ++Counter;
        }
    }
    BehaviourExtensions::CallWithDelay(*this, [this] { SpawnCustomer(); }, 15.0f);
}

void CustomerManager::MoveNextCustomerToCounterFromQueue() {
    if (customersInQueue.empty()) return;
    // A copy, not a reference into the list, because erase_if shifts the elements while it still
    // compares against it.
    Ref<CustomerController> first = customersInQueue.front();
    first->GoToCounter();
    // Lowered before the second customer moves up, so that MoveInFrontInQueue reads the spot just
    // freed.
    if (CustomerController::QueueCount > 0) --CustomerController::QueueCount;
    if (customersInQueue.size() >= 2 && customersInQueue[1]) customersInQueue[1]->MoveInFrontInQueue();
    std::erase_if(customersInQueue, [&first](const Ref<CustomerController>& c) { return c == first; });
}

void CustomerManager::ShowAd() {
    ++AdCounter;
    if (AdCounter == 3) {
        AdsHandler::Instance->AdmobThenOrrin();
        AdCounter = 0;
    }
}
