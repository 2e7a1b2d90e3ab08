#pragma once
// A report an SDK raises, with the handlers subscribed to it. Subscribing happens on the main
// thread and raising on the SDK's report thread, so the list is locked; handlers run under
// the lock, which makes Unsubscribe/Clear a barrier: once it returns, no handler of that
// subscription is running or will run.
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace rs {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    std::uint64_t Subscribe(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(++next_, std::move(handler));
        return next_;
    }
    AdEvent& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }
    void Unsubscribe(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

    void Raise(Args... args) {
        std::lock_guard lock(mutex_);
        for (auto& [id, handler] : handlers_)
            if (handler) handler(args...);
    }

private:
    mutable std::recursive_mutex mutex_;
    std::vector<std::pair<std::uint64_t, Handler>> handlers_;
    std::uint64_t next_ = 0;
};

}  // namespace rs
