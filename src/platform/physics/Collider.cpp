/*
 * Gives a collider component its body in the physics world and keeps that body matching the
 * component's fields, object and Rigidbody. Enabling registers the collider with the
 * PhysicsSystem, which first resolves `rigidbody_` and then calls CreateBody; later syncs call
 * SyncBody, and disabling ends in DestroyBody. The `applied...` fields hold what was last sent to
 * the world, so a sync sends the differences and must update them whenever it does.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object, so a Rigidbody there wins over one on an
    // ancestor. A disabled Rigidbody is passed over and the walk goes on upwards.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() { PhysicsSystem::Of(engine()).Register(*this); }

void Collider::OnDisable() {
    // During engine shutdown the physics module may already be gone; its bodies went with it.
    if (PhysicsSystem* system = engine().Get<PhysicsSystem>()) system->Unregister(*this);
}

BodyKind Collider::DesiredKind() const {
    // Reads the cached reference, so the system has to resolve it before this is called.
    Rigidbody* rb = rigidbody_.get();
    if (!rb) return BodyKind::Static;
    if (!rb->isKinematic && rb->simulatedCollider() == this) return BodyKind::Dynamic;
    return BodyKind::Kinematic;
}

void Collider::CreateBody(PhysicsSystem& system) {
    Transform& t = transform();
    BodyDesc d;
    d.shape = Shape();
    d.kind = DesiredKind();
    d.trigger = isTrigger;
    d.layer = gameObject().layer;
    d.tag = gameObject().tag;
    d.user = key_;
    d.position = t.position();
    d.rotation = t.rotation();
    d.scale = t.lossyScale();
    if (Rigidbody* rb = rigidbody_.get()) {
        d.mass = rb->mass;
        d.useGravity = rb->useGravity;
    }
    body_ = system.world().AddBody(d);
    appliedShape_ = d.shape;
    appliedScale_ = d.scale;
    appliedPosition_ = d.position;
    appliedRotation_ = d.rotation;
    // Read back because the world may settle on another kind than the one asked for: a dynamic
    // mesh becomes kinematic. WriteBack picks the bodies it copies to transforms by this field.
    appliedKind_ = system.world().Kind(body_);
    appliedTrigger_ = d.trigger;
    appliedLayer_ = d.layer;
    appliedTag_ = d.tag;
    appliedStamp_ = t.worldStamp();
}

namespace {

bool Near(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = glm::abs(a - b);
    return d.x <= 1e-5f && d.y <= 1e-5f && d.z <= 1e-5f;
}

// A quaternion and its negation are the same rotation, hence the absolute value.
bool Near(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) >= 1.0f - 1e-7f; }

}  // namespace

void Collider::SyncBody(PhysicsSystem& system) {
    PhysicsWorld& world = system.world();
    if (!world.IsAlive(body_)) {
        // The shape could not be built before (a mesh not set yet, a zero radius); try again
        // only when it changed, so a bad collider logs once.
        if (Shape() == appliedShape_) return;
        CreateBody(system);
        return;
    }
    Transform& t = transform();
    const std::uint64_t stamp = t.worldStamp();
    const bool moved = stamp != appliedStamp_;
    glm::vec3 scale = moved ? t.lossyScale() : appliedScale_;
    ShapeDesc shape = Shape();
    if (!(shape == appliedShape_) || !Near(scale, appliedScale_)) {
        world.SetShape(body_, shape, scale);
        // Recorded even when SetShape refuses the shape, so the same bad shape is not tried and
        // logged again on the next sync.
        appliedShape_ = shape;
        appliedScale_ = scale;
    }
    BodyKind kind = DesiredKind();
    if (kind != appliedKind_) {
        world.SetKind(body_, kind);
        appliedKind_ = world.Kind(body_);
    }
    if (Rigidbody* rb = rigidbody_.get(); rb && appliedKind_ == BodyKind::Dynamic) {
        world.SetMass(body_, rb->mass);
        world.SetUseGravity(body_, rb->useGravity);
    }
    if (isTrigger != appliedTrigger_) {
        world.SetTrigger(body_, isTrigger);
        appliedTrigger_ = isTrigger;
    }
    if (gameObject().layer != appliedLayer_) {
        world.SetLayer(body_, gameObject().layer);  // a bad layer is refused once, with a warning
        appliedLayer_ = gameObject().layer;
    }
    if (gameObject().tag != appliedTag_) {
        world.SetTag(body_, gameObject().tag);
        appliedTag_ = gameObject().tag;
    }
    appliedStamp_ = stamp;
    if (!moved) return;
    glm::vec3 position = t.position();
    glm::quat rotation = t.rotation();
    // The comparison is with the last pose sent, so slow drift adds up until it passes the
    // tolerance and is then sent.
    if (!Near(position, appliedPosition_) || !Near(rotation, appliedRotation_)) {
        world.SetPose(body_, position, rotation);
        appliedPosition_ = position;
        appliedRotation_ = rotation;
    }
}

void Collider::DestroyBody(PhysicsSystem& system) {
    // A collider whose shape could not be built has no live body, and RemoveBody would warn about
    // it.
    if (system.world().IsAlive(body_)) system.world().RemoveBody(body_);
    body_ = {};
}

}  // namespace rs
