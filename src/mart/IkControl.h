#pragma once
// Puts the customer's right hand on the product it carries out, in the animator's
// inverse-kinematics pass.
#include "core/Game.h"
#include "platform/anim/AnimatorIKHandler.h"

namespace rs {
class Animator;
}

class IkControl : public Component, public rs::AnimatorIKHandler {
public:
    Ref<rs::Animator> animator;
    bool ikActive = false;
    Ref<Transform> rightHandObj;

    void Start() override;
    void OnAnimatorIK(int layerIndex) override;
};
