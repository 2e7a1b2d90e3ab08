/*
 * Passes a component's requests to whichever engine is current at the time of the call: enable
 * changes go to its lifecycle code, routines and delayed calls to its scheduler with this
 * component as the owner.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace rs {

Transform& Component::transform() const { return gameObject_->transform(); }

Engine& Component::engine() const { return Engine::Current(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the engine is told, because the engine reads the flag to choose between waking
    // the component and OnDisable.
    enabled_ = enabled;
    Engine::Current().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && gameObject_ && gameObject_->activeInHierarchy();
}

// typeid on *this gives the dynamic type, so a derived behaviour reports its own name.
std::string Component::TypeName() const { return ReadableTypeName(typeid(*this)); }

Scheduler::Id Component::StartCoroutine(Routine routine) {
    // Like the engines this one follows: an inactive object cannot start routines.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '{}' is inactive",
                     gameObject_ ? gameObject_->name : std::string("?"));
        // The routine is dropped here and never reaches the scheduler.
        return 0;
    }
    return engine().scheduler().StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(Scheduler::Id id) { engine().scheduler().StopRoutine(id); }

void Component::StopAllCoroutines() { engine().scheduler().StopRoutines(*this); }

// Invoke passes a repeat of -1, InvokeRepeating its rate.
void Component::InvokeNamed(const std::string& key, std::function<void()> action, float delay, float repeat) {
    engine().scheduler().Schedule(*this, key, std::move(action), delay, repeat);
}

void Component::CancelInvokeNamed(const std::string& key) { engine().scheduler().Cancel(*this, key); }

bool Component::IsInvokingNamed(const std::string& key) const { return engine().scheduler().IsScheduled(*this, key); }

}  // namespace rs
