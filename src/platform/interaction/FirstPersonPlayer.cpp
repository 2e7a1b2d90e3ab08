/*
 * Holds the view as two angles, yaw for the body and pitch for the camera, and writes them to the
 * transforms through ApplyView. The rotations written are remembered, so each Update can first
 * notice a turn made elsewhere and adopt it. Update then settles the mouse capture, and only in
 * play adds the mouse and stick turns.
 */
#include "platform/interaction/FirstPersonPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/PanelStack.h"

namespace rs {

void FirstPersonPlayer::ReadView() {
    yaw_ = transform().eulerAngles().y;
    pitch_ = cameraTransform ? cameraTransform->localEulerAngles().x : 0.0f;
    // Brings an angle such as 350 to -10; otherwise the clamp in SetView would throw a slight
    // downward look to the upper limit.
    if (pitch_ > 180.0f) pitch_ -= 360.0f;
}

void FirstPersonPlayer::Start() {
    // The builder's placement is the starting view.
    ReadView();
    SetView(yaw_, pitch_);
}

void FirstPersonPlayer::ReadOutsideTurns() {
    const bool bodyTurned = transform().rotation() != appliedBody_;
    const bool cameraTurned = cameraTransform && cameraTransform->localRotation != appliedCamera_;
    if (!bodyTurned && !cameraTurned) return;
    ReadView();
    SetView(yaw_, pitch_);
}

void FirstPersonPlayer::SetView(float yawDegrees, float pitchDegrees) {
    // The remainder keeps its sign, so yaw stays between -360 and 360 and does not lose precision
    // as turns add up.
    yaw_ = std::fmod(yawDegrees, 360.0f);
    pitch_ = std::clamp(pitchDegrees, minPitch, maxPitch);
    ApplyView();
}

void FirstPersonPlayer::Aim(const glm::vec3& worldPoint) {
    const glm::vec3 eye = cameraTransform ? cameraTransform->position() : transform().position();
    const glm::vec3 d = worldPoint - eye;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // A point at the eye itself gives no direction, so the view stays as it is.
    if (flat < 1e-5f && std::abs(d.y) < 1e-5f) return;
    // Straight above or below there is no heading, so the yaw is kept. Forward is -z and positive
    // yaw turns left: a point at (-1, 0, 0) from the eye gives 90 degrees.
    const float yaw = flat < 1e-5f ? yaw_ : glm::degrees(std::atan2(-d.x, -d.z));
    SetView(yaw, glm::degrees(std::atan2(d.y, flat)));
}

void FirstPersonPlayer::ApplyView() {
    transform().SetRotation(Transform::Euler(glm::vec3(0.0f, yaw_, 0.0f)));
    // Read back from the transform rather than kept from the Euler call, because ReadOutsideTurns
    // compares exactly and any rounding would look like an outside turn.
    appliedBody_ = transform().rotation();
    if (cameraTransform) {
        cameraTransform->localRotation = Transform::Euler(glm::vec3(pitch_, 0.0f, 0.0f));
        appliedCamera_ = cameraTransform->localRotation;
    }
}

bool FirstPersonPlayer::InPlay() const {
    Engine& e = const_cast<FirstPersonPlayer*>(this)->engine();
    if (!isActiveAndEnabled() || e.time().timeScale <= 0.0f) return false;
    const PanelStack* open = panels.get();
    return !(open && open->AnyOpen());
}

void FirstPersonPlayer::SetCapture(bool captured) {
    Input& input = engine().input();
    // A player that is not capturing and was not before leaves the cursor alone, so a state set
    // elsewhere survives.
    if (captured || captured_) {
        input.cursorLocked = captured;
        input.cursorVisible = !captured;
    }
    captured_ = captured;
}

void FirstPersonPlayer::Update() {
    ReadOutsideTurns();
    Input& input = engine().input();
    const bool inPlay = InPlay();
    SetCapture(inPlay && captureMouse && input.lastDevice() != InputDevice::Touch);
    if (!inPlay) return;
    glm::vec2 turn(0.0f);  // degrees: x to the right, y up
    if (captured_) {
        // Clamping NaN would give NaN and spoil the yaw for good, so a value that is not finite
        // falls back to the default.
        const float sensitivity = std::isfinite(mouseSensitivity)
                                      ? std::clamp(mouseSensitivity, kMinMouseSensitivity, kMaxMouseSensitivity)
                                      : kDefaultMouseSensitivity;
        turn += input.mouseDelta() * sensitivity;
    }
    // The stick is a rate, so it needs the frame time: full tilt at 140 degrees per second over
    // 0.02 s turns 2.8 degrees. Mouse motion is already a distance.
    turn += input.GetStick(1) * stickDegreesPerSecond * engine().time().unscaledDeltaTime;
    if (turn != glm::vec2(0.0f)) SetView(yaw_ - turn.x, pitch_ + turn.y);
}

void FirstPersonPlayer::OnDisable() { SetCapture(false); }

}  // namespace rs
