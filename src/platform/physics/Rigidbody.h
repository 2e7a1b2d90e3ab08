#pragma once
// Makes the colliders on its object and below move as one body: kinematic ones follow the
// transform and push simulated bodies; a simulated one falls, collides and writes its pose
// back to the transform after every physics step.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace rs {

class Collider;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
public:
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& v);
    // Force and Acceleration act over one physics step; Impulse and VelocityChange at once.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    // The collider this body simulates (the first enabled one on its own object), if any.
    Collider* simulatedCollider() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace rs
