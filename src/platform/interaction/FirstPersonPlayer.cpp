#include "platform/interaction/FirstPersonPlayer.h"

#include "platform/input/FixedJoystick.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/CharacterController.h"

namespace rs {

void FirstPersonPlayer::Start() {
    // The builder's placement is the starting view.
    yaw_ = transform().eulerAngles().y;
    if (cameraTransform) pitch_ = cameraTransform->localEulerAngles().x;
    if (pitch_ > 180.0f) pitch_ -= 360.0f;
    ApplyView();
}

void FirstPersonPlayer::SetView(float yawDegrees, float pitchDegrees) {
    yaw_ = std::fmod(yawDegrees, 360.0f);
    pitch_ = std::clamp(pitchDegrees, minPitch, maxPitch);
    ApplyView();
}

void FirstPersonPlayer::Aim(const glm::vec3& worldPoint) {
    const glm::vec3 eye = cameraTransform ? cameraTransform->position() : transform().position();
    const glm::vec3 d = worldPoint - eye;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-5f && std::abs(d.y) < 1e-5f) return;
    const float yaw = flat < 1e-5f ? yaw_ : glm::degrees(std::atan2(-d.x, -d.z));
    SetView(yaw, glm::degrees(std::atan2(d.y, flat)));
}

void FirstPersonPlayer::ApplyView() {
    transform().SetRotation(Transform::Euler(glm::vec3(0.0f, yaw_, 0.0f)));
    if (cameraTransform) cameraTransform->localRotation = Transform::Euler(glm::vec3(pitch_, 0.0f, 0.0f));
}

void FirstPersonPlayer::Update() {
    Input& input = engine().input();
    const glm::vec2 look = lookSource ? lookSource() : input.lookDelta();
    if (look.x != 0.0f || look.y != 0.0f) SetView(yaw_ - look.x * lookDegreesPerPixel, pitch_ + look.y * lookDegreesPerPixel);

    const float dt = engine().time().deltaTime;
    glm::vec3 forward = transform().forward();
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-5f ? glm::normalize(forward) : glm::vec3(0, 0, -1);
    const glm::vec3 right(-forward.z, 0.0f, forward.x);
    const FixedJoystick* stick = joystick.get();
    const float sideways = stick ? stick->Horizontal() : input.GetAxis("Horizontal");
    const float ahead = stick ? stick->Vertical() : input.GetAxis("Vertical");
    glm::vec3 walk = right * sideways + forward * ahead;
    if (glm::length(walk) > 1.0f) walk = glm::normalize(walk);
    walk *= walkSpeed * dt;

    CharacterController* body = controller.get();
    if (!body) {
        transform().Translate(walk, true);
        return;
    }
    fallSpeed_ = body->isGrounded() ? 0.0f : fallSpeed_ + gravity * dt;
    body->Move(walk + glm::vec3(0.0f, (fallSpeed_ + (body->isGrounded() ? -1.0f : 0.0f)) * dt, 0.0f));
}

}  // namespace rs
