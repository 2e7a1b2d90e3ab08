// The waiting line and the waves on the real GamePlay scene, driven through the customers'
// own operations once they have set off to the shelves.
#include "log_expectations_support.h"
#include "mart_support.h"

namespace {

using mart_test::MartTest;

class MartQueueTest : public MartTest {
protected:
    // A wave of `n`, each customer past its 1.5 s start (so it has chosen and set off).
    std::vector<CustomerController*> Wave(int n) {
        Customers().MaxNumberOfCustomersCanSpawn = n;
        EXPECT_TRUE(RunUntil(30.0, [&] { return static_cast<int>(Customers().customersSpawned.size()) == n; }))
            << "a wave tops the mart up; with 1 to free drawn, run until full";
        Advance(2.0);
        std::vector<CustomerController*> out;
        for (const Ref<CustomerController>& c : Customers().customersSpawned) out.push_back(c.get());
        return out;
    }
    Transform* Spot(int k) { return Customers().Queue[static_cast<std::size_t>(k)].get(); }
    Transform* CounterSpot() { return &Customers().CounterPosition->transform(); }
};

TEST_F(MartQueueTest, LaterCustomersShareTheSecondSpotAndMoveUpOneAtATime) {
    std::vector<CustomerController*> c = Wave(4);
    ASSERT_EQ(c.size(), 4u);
    c[0]->MovingToCounter();
    EXPECT_EQ(Counter().currentCustomerServed.get(), c[0]) << "claimed on setting off, not on arriving";
    for (int k = 1; k <= 3; ++k) c[static_cast<std::size_t>(k)]->MovingToCounter();
    EXPECT_EQ(c[1]->NavMeshDestination.get(), Spot(0));
    EXPECT_EQ(c[2]->NavMeshDestination.get(), Spot(1));
    EXPECT_EQ(c[3]->NavMeshDestination.get(), Spot(1)) << "third and later waiting customers share spot 1";
    EXPECT_EQ(CustomerController::QueueCount, 1);
    ASSERT_EQ(Customers().customersInQueue.size(), 3u);

    c[0]->CustomerGoingBack();
    EXPECT_EQ(c[1]->NavMeshDestination.get(), CounterSpot());
    EXPECT_TRUE(c[1]->isMoveToCounter);
    EXPECT_EQ(Counter().currentCustomerServed.get(), c[1]);
    EXPECT_EQ(c[2]->NavMeshDestination.get(), Spot(0));
    EXPECT_EQ(c[3]->NavMeshDestination.get(), Spot(1)) << "customers further back stay until they are second";
    EXPECT_EQ(CustomerController::QueueCount, 1);
    EXPECT_EQ(Customers().customersInQueue.size(), 2u);
    EXPECT_EQ(Customers().customersSpawned.size(), 3u) << "the leaving customer no longer counts towards the limit";

    c[1]->CustomerGoingBack();
    c[2]->CustomerGoingBack();
    EXPECT_EQ(Counter().currentCustomerServed.get(), c[3]);
    EXPECT_EQ(CustomerController::QueueCount, 0) << "nobody waits";

    // The counter freeing with nobody waiting: the next to finish shopping walks straight there.
    c[3]->CustomerGoingBack();
    EXPECT_FALSE(Counter().currentCustomerServed);
    EXPECT_EQ(CustomerController::QueueCount, 0);
    std::vector<CustomerController*> next = Wave(4);
    CustomerController* fresh = next.back();
    fresh->MovingToCounter();
    EXPECT_EQ(fresh->NavMeshDestination.get(), CounterSpot());
    EXPECT_FALSE(fresh->isInQueue);
}

TEST_F(MartQueueTest, AFullMartSkipsTheWaveButKeepsTheSchedule) {
    std::vector<CustomerController*> c = Wave(2);
    ASSERT_EQ(c.size(), 2u);
    const int created = Customers().Counter;
    Advance(31.0);
    EXPECT_EQ(Customers().Counter, created) << "two waves pass while the mart is full";
    c[0]->CustomerGoingBack();
    Advance(15.1);
    EXPECT_EQ(Customers().Counter, created + 1) << "the next wave fills the one freed place";
}

TEST_F(MartQueueTest, ShoppingForNoTimeGoesStraightOnAndEveryThirdOutcomeAsksForAnAd) {
    rs::testing::ExpectLogLine("IsAd Loaded");
    rs::testing::ExpectLogLine("Another ad or form is already on screen");
    rs::LogCapture log;
    std::vector<CustomerController*> c = Wave(1);
    c[0]->customerShoppingTime = 0;
    ASSERT_TRUE(RunUntil(30.0, [&] { return c[0]->isMoveToCounter; })) << "on the routine's first step";
    EXPECT_EQ(c[0]->startTimer, 0);

    CustomerManager::AdCounter = 0;
    for (int outcome = 1; outcome <= 6; ++outcome) {
        const int before = InterstitialRequests(log);
        CustomerManager::ShowAd();
        Frame();
        EXPECT_EQ(InterstitialRequests(log) - before, outcome % 3 == 0 ? 1 : 0) << "outcome " << outcome;
    }
}

}  // namespace

namespace {

TEST_F(MartQueueTest, TheNextInLineReachesTheCounterAfterARefusal) {
    Customers().MaxNumberOfCustomersCanSpawn = 2;
    ASSERT_TRUE(RunUntil(40.0, [&] { return Customers().customersSpawned.size() == 2u; }));
    CustomerController* first = nullptr;
    // Two agents a couple of metres apart must not hold each other short of their spots.
    ASSERT_TRUE(RunUntil(60.0, [&] {
        for (const Ref<CustomerController>& c : Customers().customersSpawned)
            if (c->isMoveToCounter && c->isReached) first = c.get();
        return first != nullptr;
    }));
    CustomerController* second = Customers().customersSpawned[0].get() == first ? Customers().customersSpawned[1].get()
                                                                               : Customers().customersSpawned[0].get();
    ASSERT_TRUE(RunUntil(30.0, [&] { return second->isInQueue || second->isMoveToCounter; }));
    Counter().RefuseCustomerButtonPressed();
    EXPECT_TRUE(RunUntil(30.0, [&] { return second->isMoveToCounter && second->isReached; }))
        << "the waiting customer walks up and is dealt with at the counter";
}

}  // namespace

namespace {

// A full mart whose line has stood a while behind a held counter: those sharing the back spot
// and those standing in line must never wall off the one called next.
TEST_F(MartQueueTest, EveryCustomerCalledFromALongLineReachesTheCounter) {
    Customers().MaxNumberOfCustomersCanSpawn = 6;
    const auto atCounter = [&]() -> CustomerController* {
        CustomerController* c = Counter().currentCustomerServed.get();
        return c && c->isMoveToCounter && c->isReached ? c : nullptr;
    };
    ASSERT_TRUE(RunUntil(120.0, [&] { return atCounter() && Customers().customersInQueue.size() >= 4u; }))
        << "a full mart lines up behind the held counter";
    Advance(20.0);
    const std::vector<Ref<CustomerController>>& line = Customers().customersInQueue;
    for (std::size_t k = 0; k < line.size(); ++k)
        EXPECT_EQ(line[k]->NavMeshDestination.get(), Spot(k == 0 ? 0 : 1)) << "in line " << k;
    for (int called = 1; called <= 12; ++called) {
        Counter().RefuseCustomerButtonPressed();
        ASSERT_TRUE(RunUntil(30.0, [&] { return Counter().currentCustomerServed && !atCounter(); }))
            << "customer " << called << ": someone is called";
        CustomerController* next = Counter().currentCustomerServed.get();
        EXPECT_TRUE(RunUntil(20.0, [&] { return atCounter() == next; }))
            << "customer " << called << " called from the line never reached the counter";
        if (HasFailure()) return;
    }
}

// The one first in line can be the last to get there: it comes round by the window into the
// corner at the counter's end, and is called while the next one takes the front spot.
TEST_F(MartQueueTest, ACustomerCalledFromTheCounterEndGetsPastTheLine) {
    std::vector<CustomerController*> c = Wave(4);
    ASSERT_EQ(c.size(), 4u);
    for (CustomerController* k : c) k->MovingToCounter();
    ASSERT_TRUE(RunUntil(60.0, [&] { return c[0]->isReached; }));
    Advance(10.0);
    const glm::vec3 corner{3.25f, 0.04f, 10.4f};
    // Placed as if each had walked there and stopped.
    c[1]->transform().SetPosition(corner);
    c[1]->agent->SetDestination(corner);
    c[2]->transform().SetPosition(Spot(0)->position());
    c[2]->agent->SetDestination(Spot(0)->position());
    c[3]->transform().SetPosition(Spot(1)->position());
    Frame();
    Counter().RefuseCustomerButtonPressed();
    ASSERT_TRUE(RunUntil(5.0, [&] { return Counter().currentCustomerServed.get() == c[1]; }));
    EXPECT_TRUE(RunUntil(15.0, [&] { return c[1]->isMoveToCounter && c[1]->isReached; }))
        << "stuck at (" << c[1]->transform().position().x << ", " << c[1]->transform().position().z << ")";
}

}  // namespace
