#pragma once
// The engine's physics module: owns the world, keeps the collider components' bodies in step
// with their objects, and in each fixed step (right after every FixedUpdate) simulates,
// writes simulated poses back and sends OnTriggerEnter / OnTriggerExit to every component of
// both objects of each pair (and of the Rigidbody's object when that is another one).
//
// Colliders are synced from their transforms before each step and before the first query of
// each frame; an object moved later in a frame is seen by queries from the next frame or step
// on (SyncTransforms forces it sooner).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace rs {

class Collider;
class Rigidbody;

class PhysicsSystem : public EngineModule {
public:
    // The engine's physics, added on first use.
    static PhysicsSystem& Of(Engine& engine);

    explicit PhysicsSystem(Engine& engine) : engine_(engine) {}
    ~PhysicsSystem() override;

    PhysicsWorld& world() { return world_; }
    Engine& engine() { return engine_; }

    void FixedStep(Engine&) override;

    void SyncTransforms();
    // Syncs once per frame; queries call it.
    void SyncForQuery();
    // The collider a body belongs to, or nullptr.
    Collider* ColliderOf(BodyId body) const;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& rigidbody);
    void Unregister(Rigidbody& rigidbody);
    // The collider's attached Rigidbody, resolved again only when rigidbodies came or went.
    Rigidbody* RigidbodyOf(Collider& collider);
    // Brings one collider's body up to date now (its rigidbody, kind, shape and pose).
    void Sync(Collider& collider);

private:
    void Resolve(Collider& collider);
    void WriteBack();
    void Dispatch(const TriggerEvent& e);

    Engine& engine_;
    PhysicsWorld world_;
    std::vector<Ref<Collider>> colliders_;
    std::unordered_map<std::uint64_t, Ref<Collider>> byKey_;
    std::uint64_t nextKey_ = 1;
    std::uint64_t rigidbodyEpoch_ = 0;
    long lastSyncFrame_ = -1;
    bool syncing_ = false;
};

}  // namespace rs
