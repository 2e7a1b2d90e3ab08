#pragma once
// A customer's walk: while its animator's "IsReached" is false and the agent moves, the legs
// and arms swing; standing, they rest. The right arm comes forward while the animator's
// right-hand goal is weighted (the product carried out).
#include "core/Game.h"

namespace rs {
class Animator;
class NavMeshAgent;
}  // namespace rs

class CustomerStride : public Component {
public:
    Ref<rs::Animator> animator;
    Ref<rs::NavMeshAgent> agent;
    Ref<Transform> leftLeg, rightLeg, leftArm, rightArm;
    float swingDegrees = 28.0f;
    float stepsPerMetre = 1.6f;

    void LateUpdate() override;

private:
    float phase_ = 0.0f;
};
