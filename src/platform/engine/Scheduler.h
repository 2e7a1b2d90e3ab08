#pragma once
// Runs coroutines and delayed calls for the engine (frame step 4), in the order they were
// scheduled. Every entry belongs to a component: an entry whose owner is gone is dropped.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace rs {

class Component;

class Scheduler {
public:
    using Id = std::uint64_t;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Runs the routine up to its first wait; keeps it only if it has not finished.
    Id StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Id id);
    void StopRoutines(const Component& owner);

    // Calls `action` after `delay` seconds (game time unless `realtime`), then every `repeat`
    // seconds when repeat > 0. Never runs in the frame it was scheduled in.
    Id Schedule(Component& owner, std::string key, std::function<void()> action, float delay,
                float repeat = -1.0f, bool realtime = false);
    // Cancels the owner's delayed calls with this key; an empty key cancels all of them.
    void Cancel(const Component& owner, const std::string& key);
    bool IsScheduled(const Component& owner, const std::string& key) const;

    // Drops everything the owner has pending (it is being destroyed).
    void DropOwner(const Component& owner);

    void Tick(const Time& time);

    std::size_t RoutineCount() const;
    std::size_t DelayedCallCount() const;

private:
    struct Entry {
        Id id = 0;
        const Component* owner = nullptr;
        std::shared_ptr<Liveness> ownerLife;
        bool dead = false;
        // A routine ...
        Routine::Handle routine;
        bool isRoutine = false;
        // ... or a delayed call.
        std::string key;
        std::function<void()> action;
        double due = 0.0;
        float repeat = -1.0f;
        bool realtime = false;
        long frame = 0;
    };
    bool StepRoutine(Entry& e, const Time& time);  // true when finished
    void Kill(Entry& e);
    void CollectGarbage();

    std::list<Entry> entries_;
    Id nextId_ = 1;
    bool ticking_ = false;
    int running_ = 0;
    std::vector<Routine::Handle> graveyard_;
};

}  // namespace rs
