#pragma once
// Implemented by a component that wants the animator's inverse-kinematics pass: after the
// animator's motions each frame, it calls OnAnimatorIK on every enabled component of its own
// object that derives from this, and those set goals and weights on the animator.
namespace rs {

class AnimatorIKHandler {
public:
    virtual ~AnimatorIKHandler() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

}  // namespace rs
