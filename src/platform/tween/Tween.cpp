/*
 * Builds tweens and the handles that control them. Each factory captures the start value, then
 * gives Start one function that applies an eased fraction and another that sets the exact target.
 * Start shares the resulting TweenState between the TweenSystem, which advances it, and the
 * returned handle, so a tween runs on even if the handle is discarded.
 */
#include "platform/tween/Tween.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenSystem.h"

namespace rs {

Tween Tween::Start(const Object& owner, std::function<void(float)> apply, std::function<void()> finish, float duration) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        Log::Error("Tween: no engine is running; the tween is dropped");
        // An empty handle: the setters and Kill do nothing on it, so chained calls still work.
        return Tween();
    }
    auto state = std::make_shared<TweenState>();
    state->owner = owner.LivenessHandle();
    state->apply = std::move(apply);
    state->finish = std::move(finish);
    // A negative duration becomes 0, which completes at the tween's first advance.
    state->duration = std::max(0.0f, duration);
    // Both clocks are recorded because SetRealTime may choose between them after the tween has
    // started.
    state->startGame = engine->time().time;
    state->startReal = engine->time().unscaledTime;
    TweenSystem::Of(*engine).Add(state);
    Tween handle;
    handle.state_ = std::move(state);
    return handle;
}

Tween Tween::Scale(Transform& target, const glm::vec3& to, float duration) {
    Ref<Transform> t(target);
    // Copied now, since the lambda runs in later frames when localScale has already moved.
    const glm::vec3 from = target.localScale;
    return Start(target, [t, from, to](float e) { t->localScale = from + (to - from) * e; },
                 [t, to] { t->localScale = to; }, duration);
}

Tween Tween::LocalMove(Transform& target, const glm::vec3& to, float duration) {
    Ref<Transform> t(target);
    const glm::vec3 from = target.localPosition;
    return Start(target, [t, from, to](float e) { t->localPosition = from + (to - from) * e; },
                 [t, to] { t->localPosition = to; }, duration);
}

Tween Tween::LocalRotate(Transform& target, const glm::quat& to, float duration) {
    Ref<Transform> t(target);
    const glm::quat from = glm::normalize(target.localRotation);
    const glm::quat end = glm::normalize(to);
    // q and -q are the same rotation; interpolating toward the one nearer `from` takes the short way.
    const glm::quat near = glm::dot(from, end) < 0.0f ? -end : end;
    return Start(target, [t, from, near](float e) { t->localRotation = glm::normalize(glm::slerp(from, near, e)); },
                 [t, end] { t->localRotation = end; }, duration);
}

Tween Tween::LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration) {
    return LocalRotate(target, Transform::Euler(eulerDegrees), duration);
}

Tween Tween::Float(const Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
                   float duration) {
    if (!get || !set) {
        Log::Warning("Tween: a float tween needs both a getter and a setter; ignored");
        return Tween();
    }
    // The getter runs once, here. If the object it reads is already gone, no tween is made.
    float from = 0.0f;
    try {
        from = get();
    } catch (const MissingReferenceError&) {
        return Tween();
    }
    return Start(owner, [set, from, to](float e) { set(from + (to - from) * e); }, [set, to] { set(to); }, duration);
}

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (state_) state_->realTime = realTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state_) state_->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    // Complete clears `active` before running callbacks, so a Kill from inside the completion
    // callback stops here instead of completing twice.
    if (!state_ || !state_->active) return;
    // A destroyed owner is skipped, so neither the target value nor the callback is applied for
    // it.
    if (complete && state_->owner && state_->owner->alive) TweenSystem::Complete(*state_);
    state_->active = false;
}

}  // namespace rs
