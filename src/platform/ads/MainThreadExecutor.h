#pragma once
// Actions handed to the main thread from any thread, run by the ad runtime once per frame
// (the SDK's "run on the main thread at the next frame").
#include <functional>
#include <mutex>
#include <vector>

namespace rs {

class MainThreadExecutor {
public:
    void Post(std::function<void()> action);
    // Main thread: runs the actions queued before the call, in order; later ones wait for
    // the next drain. Returns how many ran.
    std::size_t Drain();
    std::size_t pending() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace rs
