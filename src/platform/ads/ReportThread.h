#pragma once
// The thread on which the ad SDK stand-ins deliver their reports, as the real SDKs deliver
// theirs on threads of their own. Jobs run one at a time in the order posted.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace rs {

class ReportThread {
public:
    // `onStart` runs first on the new thread (it marks the thread as the runtime's).
    explicit ReportThread(std::function<void()> onStart = {});
    // Stops after the running job; jobs still queued are dropped.
    ~ReportThread();
    ReportThread(const ReportThread&) = delete;
    ReportThread& operator=(const ReportThread&) = delete;

    void Post(std::function<void()> job);
    // Blocks until every job posted so far has run; false when `timeout` passed first.
    bool WaitIdle(std::chrono::milliseconds timeout);
    std::thread::id id() const { return thread_.get_id(); }

private:
    void Run(std::function<void()> onStart);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace rs
