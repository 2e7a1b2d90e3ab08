#pragma once
// The capsule walker's collider: Move(displacement) sweeps and slides against static and
// kinematic colliders and writes the object's position; isGrounded reports whether the last
// Move touched walkable ground. The capsule stands upright whatever the object's rotation;
// `center` is in the object's local space, and the object's scale sizes the capsule (radius
// by the larger horizontal axis, height by Y). Moving the object's transform directly
// teleports it. Triggers see it like a kinematic body.
#include <memory>

#include <glm/glm.hpp>

#include "platform/physics/CharacterMotor.h"
#include "platform/physics/Collider.h"

namespace rs {

class CharacterController : public Collider {
public:
    float height = 2.0f;
    float radius = 0.5f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;
    float skinWidth = 0.02f;

    unsigned Move(const glm::vec3& motion);
    bool isGrounded() const { return motor_ && motor_->IsGrounded(); }
    unsigned collisionFlags() const { return motor_ ? motor_->Flags() : CollisionNone; }
    // What the last Move achieved, per second of the frame it ran in.
    glm::vec3 velocity() const { return velocity_; }

protected:
    ShapeDesc Shape() const override { return ShapeDesc::Capsule(radius, height, center); }
    bool Simulatable() const override { return false; }
    void CreateBody(PhysicsSystem& system) override;
    void SyncBody(PhysicsSystem& system) override;
    void DestroyBody(PhysicsSystem& system) override;

private:
    CharacterMotorSettings Settings() const;
    void Pull();

    std::unique_ptr<CharacterMotor> motor_;
    glm::vec3 writtenPosition_{0.0f};  // where the last Move put the object
    glm::vec3 velocity_{0.0f};
};

}  // namespace rs
