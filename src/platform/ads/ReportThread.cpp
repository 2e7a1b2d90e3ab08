/*
 * Runs posted jobs one at a time on a thread of its own. Post adds to a queue under the mutex and
 * wakes Run, which takes jobs from the front, while WaitIdle watches the queue and busy_ to learn
 * when all is done. Once stop_ is set, Post discards what it is given.
 */
#include "platform/ads/ReportThread.h"

#include <exception>

#include "platform/engine/Log.h"

namespace rs {

ReportThread::ReportThread(std::function<void()> onStart) {
    thread_ = std::thread([this, start = std::move(onStart)]() mutable { Run(std::move(start)); });
}

ReportThread::~ReportThread() {
    // Unrun jobs are swapped out under the lock but destroyed after it is released, so a capture
    // whose destructor calls Post cannot deadlock.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ReportThread::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool ReportThread::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return stop_ || (jobs_.empty() && !busy_); });
}

void ReportThread::Run(std::function<void()> onStart) {
    if (onStart) onStart();
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) break;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before unlocking, or WaitIdle would see an empty queue as idle while this job still
        // runs.
        busy_ = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error("An ad report handler failed: {}", e.what());
        } catch (...) {
            Log::Error("An ad report handler failed");
        }
        job = nullptr;  // its captures die here, on this thread, before the idle signal
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace rs
