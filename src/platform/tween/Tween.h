#pragma once
// Tweens: a transform's scale, local position or local rotation, or any float through a
// getter and setter (a fill image's amount), moved to a target over a duration. Game time by
// default, so a paused game pauses them; SetRealTime() ignores the time scale. Start values
// are taken when the tween is made, and it lands exactly on the target at its duration. A
// tween whose object is destroyed stops silently, without its completion callback.
//
//   Tween::LocalRotate(needle, glm::vec3(0, 0, 94), 3.0f).SetEase(Ease::OutQuad);
//   Tween::Float(bar, [bar] { return bar->fillAmount; }, [bar](float v) { bar->fillAmount = v; }, 1.0f, 9.0f);
#include <functional>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"

namespace rs {

class Transform;

struct TweenState {
    std::shared_ptr<Liveness> owner;
    std::function<void(float)> apply;  // eased fraction of the way
    std::function<void()> finish;      // exactly the target
    float duration = 0.0f;
    double startGame = 0.0;
    double startReal = 0.0;
    Ease ease = Ease::OutQuad;
    bool realTime = false;
    std::function<void()> onComplete;
    bool active = true;
    bool completed = false;
};

class Tween {
public:
    Tween() = default;

    static Tween Scale(Transform& target, const glm::vec3& to, float duration);
    static Tween Scale(Transform& target, float to, float duration) { return Scale(target, glm::vec3(to), duration); }
    static Tween LocalMove(Transform& target, const glm::vec3& to, float duration);
    // Along the shorter arc.
    static Tween LocalRotate(Transform& target, const glm::quat& to, float duration);
    static Tween LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration);
    static Tween Float(const Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
                       float duration);

    Tween& SetEase(Ease ease);
    Tween& SetRealTime(bool realTime = true);
    Tween& OnComplete(std::function<void()> callback);
    // Stops it where it is; with `complete`, jumps to the target and runs the callback.
    void Kill(bool complete = false);
    bool IsActive() const { return state_ && state_->active; }
    bool IsComplete() const { return state_ && state_->completed; }

private:
    static Tween Start(const Object& owner, std::function<void(float)> apply, std::function<void()> finish, float duration);
    std::shared_ptr<TweenState> state_;
};

}  // namespace rs
