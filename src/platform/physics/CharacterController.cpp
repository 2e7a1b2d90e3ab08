/*
 * Connects an object's transform and fields to a CharacterMotor, which does the actual sweeping.
 * The motor exists between CreateBody and DestroyBody. Pull brings outside changes into the motor
 * before each Move and on each SyncBody, and writtenPosition_ tells a transform moved by other
 * code from one this class wrote.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSystem.h"

namespace rs {

CharacterMotorSettings CharacterController::Settings() const {
    const Transform& t = transform();
    glm::vec3 scale = glm::abs(t.lossyScale());
    CharacterMotorSettings s;
    s.radius = radius * std::max(scale.x, scale.z);
    s.height = height * scale.y;
    // The offset is turned and scaled with the object, keeping the sign of a mirrored scale, while
    // the capsule itself stays upright.
    s.center = t.rotation() * (center * t.lossyScale());
    s.skinWidth = skinWidth;
    s.stepOffset = stepOffset;
    s.slopeLimit = slopeLimit;
    s.layer = gameObject().layer;
    s.tag = gameObject().tag;
    s.user = key_;
    return s;
}

void CharacterController::CreateBody(PhysicsSystem& system) {
    motor_ = std::make_unique<CharacterMotor>(system.world(), Settings(), transform().position());
    body_ = motor_->Body();
    writtenPosition_ = transform().position();
}

void CharacterController::DestroyBody(PhysicsSystem&) {
    motor_.reset();
    body_ = {};
    velocity_ = glm::vec3(0.0f);
}

// Takes up changed fields, scale, tag and layer, and a transform moved by someone else.
void CharacterController::Pull() {
    CharacterMotorSettings wanted = Settings();
    const CharacterMotorSettings& have = motor_->Settings();
    // Settings are passed on only when they differ, because SetSettings also ends the motor's
    // resting state.
    if (wanted.radius != have.radius || wanted.height != have.height || wanted.center != have.center ||
        wanted.skinWidth != have.skinWidth || wanted.stepOffset != have.stepOffset ||
        wanted.slopeLimit != have.slopeLimit || wanted.layer != have.layer || wanted.tag != have.tag)
        motor_->SetSettings(wanted);
    glm::vec3 position = transform().position();
    // A shift above 1e-5 on an axis counts as a teleport, which makes the motor forget its ground
    // contact.
    if (glm::any(glm::greaterThan(glm::abs(position - writtenPosition_), glm::vec3(1e-5f)))) {
        motor_->SetPosition(position);
        writtenPosition_ = position;
    }
}

void CharacterController::SyncBody(PhysicsSystem&) {
    if (motor_) Pull();
}

unsigned CharacterController::Move(const glm::vec3& motion) {
    if (!motor_) {
        Log::Warning("CharacterController.Move on \"{}\", which is disabled or inactive; nothing moved",
                     gameObject().name);
        return CollisionNone;
    }
    Pull();
    unsigned flags = motor_->Move(motion);
    transform().SetPosition(motor_->Position());
    // Reading the position back takes in any rounding by the transform, which Pull could otherwise
    // mistake for a teleport.
    writtenPosition_ = transform().position();
    float dt = engine().time().deltaTime;
    // A displacement of 0.1 over 0.02 seconds reads as 5 per second; a frame of no duration gives
    // zero.
    velocity_ = dt > 0.0f ? motor_->LastDisplacement() / dt : glm::vec3(0.0f);
    return flags;
}

}  // namespace rs
