#pragma once
// Brings customers into the mart in waves (8 s after the scene opens, then every 15 s of game
// time), topping it up to its limit, and calls the waiting line to the counter one by one.
#include <vector>

#include "core/Game.h"
#include "platform/engine/Template.h"

class CustomerController;

class CustomerManager : public Component {
public:
    std::vector<Template> Customers;
    std::vector<Ref<Transform>> spawnPoints;
    Ref<GameObject> CounterPosition;
    std::vector<Ref<Transform>> WentBackPosition;
    std::vector<Ref<Transform>> StorePosition;
    std::vector<Ref<Transform>> Queue;
    // Published when it starts: nothing may reach it while the scene is being created.
    static inline Ref<CustomerManager> instance;
    int MaxNumberOfCustomersCanSpawn = 4;
    int NumberOfCustomersToSpawn = 0;
    int Counter = 0;
    std::vector<Ref<CustomerController>> customersSpawned;
    std::vector<Ref<CustomerController>> customersInQueue;
    // Served-or-refused outcomes since the last interstitial; kept for the whole run.
    static inline int AdCounter = 0;

    void Start() override;

    void SpawnCustomer();
    void MoveNextCustomerToCounterFromQueue();
    // Counts one outcome; every third brings an interstitial.
    static void ShowAd();
};
