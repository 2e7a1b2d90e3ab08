#pragma once
// C++20 coroutines in the engine's style:
//
//     Routine Blink() { while (true) { co_await WaitForSeconds{0.5f}; Toggle(); } }
//     StartCoroutine(Blink());
//
// A routine runs at once up to its first wait; the scheduler resumes it after the frame's
// Updates once its wait has elapsed (never in the frame it suspended). A routine may await
// another routine, which then runs to completion first. The owning component holds the
// frame: deactivating or destroying its object destroys the frame, so nothing resumes into a
// dead object. Write routines as member functions or take parameters by value: a coroutine
// lambda's captures die with the lambda object.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace rs {

struct WaitState {
    enum class Kind { None, Frame, GameSeconds, RealSeconds, Until };
    Kind kind = Kind::None;
    double until = 0.0;      // game or real time at which the wait ends
    long frame = 0;          // frame in which the routine suspended
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> child;         // routine this one awaits
        std::coroutine_handle<promise_type> continuation;  // routine awaiting this one
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it to its end before the awaiting routine goes on.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().continuation = parent;
            parent.promise().child = child;
            return child;
        }
        void await_resume() {
            if (!child) return;
            auto error = child.promise().error;
            if (auto parent = child.promise().continuation) parent.promise().child = {};
            child.destroy();
            child = {};
            if (error) std::rethrow_exception(error);
        }
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Frame number and clocks the awaiters stamp their waits with; set by the engine.
struct RoutineClock {
    static long Frame();
    static double GameTime();
    static double RealTime();
};

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        state.frame = RoutineClock::Frame();
        h.promise().wait = std::move(state);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of scaled game time (none pass at time scale 0).
struct WaitForSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const {
        return {{WaitState::Kind::GameSeconds, RoutineClock::GameTime() + seconds, 0, {}}};
    }
};

// Waits this many seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    detail::WaitAwaiter operator co_await() const {
        return {{WaitState::Kind::RealSeconds, RoutineClock::RealTime() + seconds, 0, {}}};
    }
};

// Resumes in the next frame.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {{WaitState::Kind::Frame, 0.0, 0, {}}}; }
};

// Resumes in the first later frame in which the predicate holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
    detail::WaitAwaiter operator co_await() const { return {{WaitState::Kind::Until, 0.0, 0, predicate}}; }
};

}  // namespace rs
