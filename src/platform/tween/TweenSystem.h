#pragma once
// Advances every tween once a frame, after LateUpdate.
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"

namespace rs {

class TweenSystem : public EngineModule {
public:
    // Added on first use; start-up should call it once so the module exists early.
    static TweenSystem& Of(Engine& engine);

    void Add(std::shared_ptr<TweenState> tween) { tweens_.push_back(std::move(tween)); }
    void LateFrame(Engine& engine) override;
    int ActiveCount() const;
    // Stops (without completing) every tween of this object.
    void KillAll(const Object& owner);

    // One tween at the given clocks; false once it has ended. Also used by Tween::Kill.
    static bool Advance(TweenState& tween, double gameTime, double realTime);
    static void Complete(TweenState& tween);

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace rs
