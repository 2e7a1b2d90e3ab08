/*
 * Holds a mutex-guarded queue that threads add to and the main thread empties in batches.
 */
#include "platform/ads/MainThreadExecutor.h"

#include "platform/engine/Engine.h"

namespace rs {

void MainThreadExecutor::Post(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
}

std::size_t MainThreadExecutor::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taken out so the actions run without the lock; one that calls Post would otherwise
        // deadlock.
        batch.swap(queue_);
    }
    for (auto& action : batch) Engine::Guarded(action, "A main-thread ad callback");
    return batch.size();
}

std::size_t MainThreadExecutor::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThreadExecutor::Clear() {
    // Declared before the lock so that the dropped actions are destroyed after it is released.
    std::vector<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
}

}  // namespace rs
