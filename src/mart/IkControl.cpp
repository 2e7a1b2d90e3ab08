/*
 * While ikActive is set, pins the right hand to rightHandObj at full weight; otherwise it clears
 * the weights. CustomerStride reads the position weight to bring the arm forward.
 */
#include "mart/IkControl.h"

#include "platform/anim/Animator.h"

void IkControl::Start() { animator = GetComponent<rs::Animator>(); }

void IkControl::OnAnimatorIK(int) {
    if (!animator) return;
    if (ikActive) {
        // Without a target the weights stay as the last pass left them.
        if (!rightHandObj) return;
        animator->SetIKPositionWeight(rs::AvatarIKGoal::RightHand, 1.0f);
        animator->SetIKRotationWeight(rs::AvatarIKGoal::RightHand, 1.0f);
        animator->SetIKPosition(rs::AvatarIKGoal::RightHand, rightHandObj->position());
        animator->SetIKRotation(rs::AvatarIKGoal::RightHand, rightHandObj->rotation());
    } else {
        animator->SetIKPositionWeight(rs::AvatarIKGoal::RightHand, 0.0f);
        animator->SetIKRotationWeight(rs::AvatarIKGoal::RightHand, 0.0f);
        animator->SetLookAtWeight(0.0f);
    }
}
