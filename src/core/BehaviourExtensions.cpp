/*
 * Delays a callback by starting a coroutine on the host that waits and then calls the stored
 * function.
 */
#include "core/BehaviourExtensions.h"

void BehaviourExtensions::CallWithDelay(Component& host, std::function<void()> action, float delay) {
    host.StartCoroutine(CallWithDelayCorotuine(delay, std::move(action)));
}

// Both parameters are taken by value so that they live in the coroutine's own frame across the
// wait; a reference could dangle by then.
Routine BehaviourExtensions::CallWithDelayCorotuine(float _delay, std::function<void()> _mthod) {
    co_await WaitForSeconds{_delay};
    _mthod();
}
