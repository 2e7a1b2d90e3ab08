/*
 * Forwards velocity, spin and force calls to the physics body of the collider this component
 * simulates. No body id is kept here: each call finds the collider again, syncs it and then asks
 * the world for its kind, so even a getter runs a sync. When that yields no dynamic body, reads
 * return zero and writes are dropped without a log.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace rs {

void Rigidbody::OnEnable() { PhysicsSystem::Of(engine()).Register(*this); }

void Rigidbody::OnDisable() {
    // Does nothing when the engine has no physics system to unregister from.
    if (PhysicsSystem* system = engine().Get<PhysicsSystem>()) system->Unregister(*this);
}

Collider* Rigidbody::simulatedCollider() const {
    for (Collider* c : gameObject().GetComponents<Collider>())
        if (c->enabled() && c->key_ != 0 && c->Simulatable()) return c;
    return nullptr;
}

namespace {

// The simulated body, brought up to date first so a velocity set right after creation lands.
BodyId DynamicBody(const Rigidbody& rb, PhysicsSystem*& system) {
    system = rb.engine().Get<PhysicsSystem>();
    Collider* c = rb.simulatedCollider();
    if (!system || !c || !rb.isActiveAndEnabled()) return {};
    system->Sync(*c);
    BodyId id = c->bodyId();
    // A static or kinematic body gives the invalid id, which callers test as false.
    return system->world().Kind(id) == BodyKind::Dynamic ? id : BodyId{};
}

}  // namespace

glm::vec3 Rigidbody::velocity() const {
    PhysicsSystem* system;
    BodyId id = DynamicBody(*this, system);
    return id ? system->world().LinearVelocity(id) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    PhysicsSystem* system;
    if (BodyId id = DynamicBody(*this, system)) system->world().SetLinearVelocity(id, v);
}

glm::vec3 Rigidbody::angularVelocity() const {
    PhysicsSystem* system;
    BodyId id = DynamicBody(*this, system);
    return id ? system->world().AngularVelocity(id) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& v) {
    PhysicsSystem* system;
    if (BodyId id = DynamicBody(*this, system)) system->world().SetAngularVelocity(id, v);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    PhysicsSystem* system;
    BodyId id = DynamicBody(*this, system);
    if (!id) return;
    const float dt = engine().time().fixedDeltaTime;
    // The world takes only impulses, so each mode is turned into one. With mass 2, a step of 0.02
    // and a force of 10, Force gives 0.2, Acceleration 0.4, Impulse 10 and VelocityChange 20.
    switch (mode) {
        case ForceMode::Force: system->world().AddImpulse(id, force * dt); break;
        case ForceMode::Acceleration: system->world().AddImpulse(id, force * mass * dt); break;
        case ForceMode::Impulse: system->world().AddImpulse(id, force); break;
        case ForceMode::VelocityChange: system->world().AddImpulse(id, force * mass); break;
    }
}

}  // namespace rs
