#pragma once
// One mart customer: walks to its shelf spot by the navmesh, shops a few seconds, then walks
// to the counter (or waits in line while it is held), is served or refused there, and walks
// out. The icon above its head shows its mood.
#include <vector>

#include "core/Game.h"

namespace rs {
class Image;
class NavMeshAgent;
}  // namespace rs
class ItemData;

class CustomerController : public Component {
public:
    enum class CustomerState { Neutral = 0, Angry = 1, Happy = 2, Excited = 3 };

    Ref<rs::NavMeshAgent> agent;
    Ref<ItemData> itemTOPurchase;
    int waitTime = 0;
    std::vector<int> CustomerShoppingTimings;
    int customerShoppingTime = 0;
    CustomerState currentMood = CustomerState::Neutral;
    bool isReached = false;
    Ref<rs::Image> MoodEmoji;
    Ref<GameObject> HandObj;
    Ref<Transform> NavMeshDestination;
    bool isMoveToCounter = false;
    int startTimer = 0;
    // The queue spot the next waiting customer goes to; kept for the whole run, across scenes.
    static inline int QueueCount = 0;
    bool isInQueue = false;
    bool isDestroyNow = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void GoToMarket();
    void MovingToCounter();
    void GoToCounter();
    void MakeAQueue();
    void MoveInFrontInQueue();
    void CustomerReachedNearCounter();
    // Stock landed while this customer waited at the counter for an item that was out: the
    // counter offers the sale instead of the refusal (unless the refusal is already open).
    void StockArrived();
    void MoodController();
    void CustomerServed();
    void Customer_Unserved();
    void CustomerGoingBack();
    void ItemSold();

private:
    Routine Shopping();
    void SetReachedParameter(bool value);
    void WalkTo(const Transform& place);
    void WalkOut();
    void KeepHeadingForCounter(rs::NavMeshAgent& walker);

    // The shortest way to the counter seen since being called, and how long no headway was made.
    float bestToCounter_ = 0.0f;
    float stalledFor_ = 0.0f;
};
