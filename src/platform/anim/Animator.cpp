/*
 * Turns named bool parameters into eased motion of transforms, then runs the inverse-kinematics
 * handlers on the same object. The Add calls take the target's present local value as the off end,
 * so the part must stand in its off pose when they are made. LateUpdate moves each motion's
 * progress linearly towards 0 or 1, and Apply eases that progress and writes the transform.
 * Flipping a parameter midway therefore turns the motion back from the place it has reached.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatorIKHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace rs {

// Adding a name that exists overwrites its value, and motions bound to it then head for the new
// value.
void Animator::AddBool(const std::string& name, bool defaultValue) { bools_[name] = defaultValue; }

void Animator::SetBool(const std::string& name, bool value) {
    auto it = bools_.find(name);
    if (it == bools_.end()) {
        Log::Warning("Animator on '{}': parameter '{}' does not exist", gameObject().name, name);
        return;
    }
    it->second = value;
}

// An unknown name reads as false without a warning, unlike SetBool.
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::AddMotion(AnimatorMotion motion) {
    if (!bools_.count(motion.parameter)) bools_[motion.parameter] = false;
    // A parameter that is already on starts its motion at the "on" end.
    motion.progress = GetBool(motion.parameter) ? 1.0f : 0.0f;
    // applied is still false here, so the first LateUpdate writes the pose even though progress
    // already equals its goal. A part whose parameter is on thus goes straight to its on value.
    motions_.push_back(std::move(motion));
}

void Animator::AddRotation(const std::string& parameter, Transform& target, const glm::quat& onLocal, float duration,
                           Ease ease) {
    AnimatorMotion m;
    m.parameter = parameter;
    m.target = Ref<Transform>(target);
    m.kind = MotionKind::Rotate;
    m.offRotation = target.localRotation;
    m.onRotation = onLocal;  // kept as given, so the open end is exactly what was asked for
    m.duration = duration;
    m.ease = ease;
    AddMotion(std::move(m));
}

void Animator::AddRotation(const std::string& parameter, Transform& target, const glm::vec3& onEulerDegrees,
                           float duration, Ease ease) {
    AddRotation(parameter, target, Transform::Euler(onEulerDegrees), duration, ease);
}

void Animator::AddMove(const std::string& parameter, Transform& target, const glm::vec3& onLocalPosition,
                       float duration, Ease ease) {
    AnimatorMotion m;
    m.parameter = parameter;
    m.target = Ref<Transform>(target);
    m.kind = MotionKind::Move;
    m.offValue = target.localPosition;
    m.onValue = onLocalPosition;
    m.duration = duration;
    m.ease = ease;
    AddMotion(std::move(m));
}

void Animator::AddScale(const std::string& parameter, Transform& target, const glm::vec3& onLocalScale, float duration,
                        Ease ease) {
    AnimatorMotion m;
    m.parameter = parameter;
    m.target = Ref<Transform>(target);
    m.kind = MotionKind::Scale;
    m.offValue = target.localScale;
    m.onValue = onLocalScale;
    m.duration = duration;
    m.ease = ease;
    AddMotion(std::move(m));
}

void Animator::Apply(AnimatorMotion& m) {
    Transform* t = m.target.get();
    if (!t) return;  // the moved part was destroyed; nothing to drive
    const float e = EaseValue(m.ease, m.progress);
    switch (m.kind) {
        case MotionKind::Rotate: {
            // Short way round, and exact at both ends.
            const glm::quat off = glm::normalize(m.offRotation);
            glm::quat on = glm::normalize(m.onRotation);
            // A quaternion and its negative are the same rotation, and the one with a positive dot
            // product lies on the shorter arc. From no rotation to 350 degrees about an axis, the
            // part turns 10 degrees the other way.
            if (glm::dot(off, on) < 0.0f) on = -on;
            t->localRotation = m.progress <= 0.0f   ? m.offRotation
                               : m.progress >= 1.0f ? m.onRotation
                                                    : glm::normalize(glm::slerp(off, on, e));
            break;
        }
        case MotionKind::Move:
            t->localPosition = m.progress <= 0.0f ? m.offValue : m.progress >= 1.0f ? m.onValue : glm::mix(m.offValue, m.onValue, e);
            break;
        case MotionKind::Scale:
            t->localScale = m.progress <= 0.0f ? m.offValue : m.progress >= 1.0f ? m.onValue : glm::mix(m.offValue, m.onValue, e);
            break;
    }
    // Reached only when a transform was written, so a motion whose target is gone is not marked by
    // this call.
    m.applied = true;
}

// Writes the off values at once instead of waiting for LateUpdate. The parameters keep their
// values.
void Animator::Rewind() {
    for (AnimatorMotion& m : motions_) {
        m.progress = 0.0f;
        Apply(m);
    }
}

void Animator::LateUpdate() {
    // A negative speed counts as 0, so it holds timed motions in place and does not run them
    // backwards.
    const float dt = engine().time().deltaTime * std::max(0.0f, speed);
    for (AnimatorMotion& m : motions_) {
        const float goal = GetBool(m.parameter) ? 1.0f : 0.0f;
        if (m.progress == goal && m.applied) continue;  // at rest: leave the part to other code
        // With a duration of 0.5 and a dt of 0.1 the step is 0.2, so a full motion takes five
        // frames. A duration of 0 or less finishes in one frame, even at speed 0.
        const float step = m.duration > 0.0f ? dt / m.duration : 1.0f;
        // Clamping to the goal prevents overshoot: 0.9 plus a step of 0.2 gives 1, not 1.1.
        m.progress = goal > m.progress ? std::min(goal, m.progress + step) : std::max(goal, m.progress - step);
        // Sums of float steps land a hair short of the end; an end is an end.
        if (std::abs(m.progress - goal) < 1e-5f) m.progress = goal;
        Apply(m);
    }
    // The handlers are found again only after the hierarchy changed; handlers may add
    // components, so the call walks a snapshot.
    const std::uint64_t version = engine().hierarchyVersion();
    if (version != handlersVersion_) {
        handlers_.clear();
        for (const auto& c : gameObject().components())
            if (dynamic_cast<AnimatorIKHandler*>(c.get())) handlers_.emplace_back(c.get());
        handlersVersion_ = version;
    }
    if (handlers_.empty()) return;
    const std::vector<Ref<Component>> handlers = handlers_;
    // Each reference is checked when its turn comes, because an earlier handler may have destroyed
    // or disabled a later one.
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<AnimatorIKHandler*>(c);
        Engine::Guarded([handler] { handler->OnAnimatorIK(0); }, "OnAnimatorIK");
    }
}

}  // namespace rs
