#pragma once
#include <functional>

#include "core/Game.h"

class BehaviourExtensions {
public:
    // Runs `action` once after `delay` seconds of game time, never inside this call. The wait
    // belongs to `host`: deactivating or destroying its object drops the action.
    static void CallWithDelay(Component& host, std::function<void()> action, float delay);

private:
    static Routine CallWithDelayCorotuine(float _delay, std::function<void()> _mthod);
};
