#pragma once
// Base of the collider components. A collider has a body in the engine's physics world while
// it is enabled on an active object; the body follows the object's world transform (scale
// included) and carries the object's tag and layer. Its kind comes from the nearest
// Rigidbody on the object or an ancestor: none makes a static collider (still moved when
// its object moves), a kinematic Rigidbody a kinematic one, and a simulated Rigidbody
// simulates the first collider on its own object; other colliders under it follow their
// transforms kinematically.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace rs {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // in the object's local space

    // The Rigidbody this collider moves with, if any (nearest on the object or an ancestor).
    Rigidbody* attachedRigidbody() const;
    BodyId bodyId() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The unscaled shape in the object's local space.
    virtual ShapeDesc Shape() const = 0;
    // Whether a simulated Rigidbody can simulate this collider.
    virtual bool Simulatable() const { return true; }

    // Body management, overridden by colliders that keep their own body (the character controller).
    virtual void CreateBody(PhysicsSystem& system);
    virtual void SyncBody(PhysicsSystem& system);
    virtual void DestroyBody(PhysicsSystem& system);
    BodyKind DesiredKind() const;

    BodyId body_;
    std::uint64_t key_ = 0;  // the body's user handle; maps hits and events back here

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    Ref<Rigidbody> rigidbody_;  // resolved by the system when rigidbodies come and go
    std::uint64_t rigidbodyEpoch_ = ~std::uint64_t(0);  // when `rigidbody_` was resolved
    ShapeDesc appliedShape_;
    glm::vec3 appliedScale_{1.0f};
    glm::vec3 appliedPosition_{0.0f};
    glm::quat appliedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    BodyKind appliedKind_ = BodyKind::Static;
    bool appliedTrigger_ = false;
    int appliedLayer_ = 0;
    std::string appliedTag_;
    std::uint64_t appliedStamp_ = 0;  // the transform's world stamp the pose was taken from
};

}  // namespace rs
