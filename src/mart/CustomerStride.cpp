/*
 * Swings the limbs from the agent's speed, with each arm opposite to the leg on its side, and
 * returns them to rest when the customer stands.
 */
#include "platform/engine/Engine.h"
#include "mart/CustomerStride.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"

void CustomerStride::LateUpdate() {
    if (!animator) return;
    const float speed = agent && agent->isActiveAndEnabled() ? glm::length(agent->velocity()) : 0.0f;
    const bool walking = !animator->GetBool("IsReached") && speed > 0.05f;
    float swing = 0.0f;
    if (walking) {
        // Half a sine wave is one step: at 1.25 m/s and 1.6 steps per metre the phase grows by two
        // pi a second, which is two steps.
        phase_ += speed * stepsPerMetre * engine().time().deltaTime * 3.14159265f;
        swing = std::sin(phase_) * swingDegrees;
    } else {
        phase_ = 0.0f;
    }
    const auto pose = [](Ref<Transform>& limb, float degrees) {
        if (limb) limb->localRotation = Transform::Euler({degrees, 0.0f, 0.0f});
    };
    pose(leftLeg, swing);
    pose(rightLeg, -swing);
    pose(leftArm, -swing);
    const bool carrying = animator->GetIKPositionWeight(rs::AvatarIKGoal::RightHand) > 0.5f;
    pose(rightArm, carrying ? -55.0f : swing);
}
