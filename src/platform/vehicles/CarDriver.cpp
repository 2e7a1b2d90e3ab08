#include "platform/vehicles/CarDriver.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace rs {
namespace {

// Slower than this counts as stopped, so rounding left over from braking does not cost a step.
constexpr float kStopped = 1e-3f;

float Clamped(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }

float Toward(float v, float target, float step) {
    return v > target ? std::max(target, v - step) : std::min(target, v + step);
}

}  // namespace

void CarDriver::Awake() {
    if (Rigidbody* body = GetComponent<Rigidbody>(); body && !body->isKinematic) {
        Log::Warning("CarDriver on \"{}\": its Rigidbody is simulated; made kinematic, as the driver moves the car",
                     gameObject().name);
        body->isKinematic = true;
    }
}

void CarDriver::Move(float acceleration, float footBrake, float handBrake, float steering) {
    const float accel = Clamped(acceleration, 0.0f, 1.0f);
    const float brake = -Clamped(footBrake, -1.0f, 0.0f);
    const float hand = Clamped(handBrake, 0.0f, 1.0f);
    steerAngle_ = Clamped(steering, -1.0f, 1.0f) * std::clamp(maxSteerAngle, 0.0f, 80.0f);

    const float dt = engine().time().deltaTime;
    if (!(dt > 0.0f)) return;

    float v = speed_;
    if (accel > 0.0f)  // forward while rolling back brakes first
        v = v < -kStopped ? std::min(0.0f, v + brakeDeceleration * accel * dt)
                     : std::min(maxSpeed, v + motorAcceleration * accel * dt);
    if (brake > 0.0f)
        v = v > kStopped ? std::max(0.0f, v - brakeDeceleration * brake * dt)
                     : std::max(-maxReverseSpeed, v - motorAcceleration * brake * dt);
    if (accel == 0.0f && brake == 0.0f) v = Toward(v, 0.0f, rollingDeceleration * dt);
    if (hand > 0.0f) v = Toward(v, 0.0f, handBrakeDeceleration * hand * dt);
    speed_ = v;

    glm::vec3 forward = transform().forward();
    forward.y = 0.0f;
    if (glm::length(forward) < 1e-4f) return;  // standing on its nose: nothing to steer by
    forward = glm::normalize(forward);

    const float yaw = wheelBase > 0.0f ? v * dt * std::tan(glm::radians(steerAngle_)) / wheelBase : 0.0f;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Along the chord of this step's arc; turning right is a negative turn about up.
    transform().SetPosition(transform().position() + glm::angleAxis(-0.5f * yaw, up) * forward * (v * dt));
    transform().SetRotation(glm::angleAxis(-yaw, up) * transform().rotation());
}

}  // namespace rs
