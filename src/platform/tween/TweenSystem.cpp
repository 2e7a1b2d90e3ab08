/*
 * Keeps the list of running tweens and moves them forward once a frame. LateFrame reads both
 * clocks and hands each tween to Advance, which applies an eased value or calls Complete. Ending a
 * tween just clears its `active` flag; LateFrame removes it from the list afterwards.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>

namespace rs {
namespace {

// Clocks are sums of float frame times; this keeps "exactly at the duration" from slipping a frame.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

TweenSystem& TweenSystem::Of(Engine& engine) {
    if (TweenSystem* s = engine.Get<TweenSystem>()) return *s;
    return engine.Add(std::make_unique<TweenSystem>());
}

void TweenSystem::Complete(TweenState& t) {
    // Cleared before any callback runs, so a nested Kill finds the tween already ended.
    t.active = false;
    t.completed = true;
    try {
        t.finish();
    } catch (const MissingReferenceError&) {
        // The target object is gone, so the completion callback is skipped.
        return;
    }
    if (t.onComplete) Engine::Guarded(t.onComplete, "a tween's completion callback");
}

bool TweenSystem::Advance(TweenState& t, double gameTime, double realTime) {
    if (!t.active) return false;
    if (!t.owner || !t.owner->alive) {
        t.active = false;
        return false;
    }
    const double elapsed = t.realTime ? realTime - t.startReal : gameTime - t.startGame;
    // A zero duration always ends here, so the division below never sees it.
    if (elapsed + kTimeTolerance >= t.duration) {
        Complete(t);
        return false;
    }
    try {
        t.apply(EaseValue(t.ease, static_cast<float>(elapsed / t.duration)));
    } catch (const MissingReferenceError&) {
        t.active = false;
        return false;
    }
    return true;
}

void TweenSystem::LateFrame(Engine& engine) {
    const double game = engine.time().time;
    const double real = engine.time().unscaledTime;
    // Callbacks may start tweens; those join the list and run from the next frame.
    const std::vector<std::shared_ptr<TweenState>> running = tweens_;
    for (const auto& t : running) Advance(*t, game, real);
    // Swept after the loop, which also catches tweens killed by another tween's callback.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->active; }), tweens_.end());
}

int TweenSystem::ActiveCount() const {
    // Killed tweens stay listed until the next sweep, so the list's size would count too many.
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->active; }));
}

// Flags without erasing, so a tween callback may call it while LateFrame is running.
void TweenSystem::KillAll(const Object& owner) {
    for (auto& t : tweens_)
        if (t->owner == owner.LivenessHandle()) t->active = false;
}

}  // namespace rs
