#pragma once
// The first-person player: walks with the "Horizontal" / "Vertical" axes through its
// CharacterController (or by moving its transform when it has none), turns its body with
// the horizontal look motion and pitches `cameraTransform` with the vertical one. `Aim`
// turns the view onto a world point, which the control protocol's `interact` uses.
// With an on-screen joystick it walks by the stick (which follows the same axes when no
// finger holds it), and a look source (a touch field) replaces the raw look motion, so
// keyboard, gamepad and touch all drive one path.
#include <functional>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace rs {

class CharacterController;
class FixedJoystick;
class Transform;

class FirstPersonPlayer : public Component {
public:
    Ref<Transform> cameraTransform;
    Ref<CharacterController> controller;
    Ref<FixedJoystick> joystick;
    std::function<glm::vec2()> lookSource;  // drag in pixels this frame
    float walkSpeed = 3.0f;
    float lookDegreesPerPixel = 0.15f;
    float minPitch = -80.0f;
    float maxPitch = 80.0f;
    float gravity = -9.81f;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    void SetView(float yawDegrees, float pitchDegrees);
    // Faces the body and camera so the camera's forward passes through `worldPoint`.
    void Aim(const glm::vec3& worldPoint);

    void Start() override;
    void Update() override;

private:
    void ApplyView();
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float fallSpeed_ = 0.0f;
};

}  // namespace rs
