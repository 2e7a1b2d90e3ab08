#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

PhysicsSystem& PhysicsSystem::Of(Engine& engine) {
    if (PhysicsSystem* s = engine.Get<PhysicsSystem>()) return *s;
    return engine.Add(std::make_unique<PhysicsSystem>(engine));
}

PhysicsSystem::~PhysicsSystem() {
    // Colliders that outlive the module (it is torn down after the scenes, normally) must
    // not keep ids into a world that is gone.
    for (auto& ref : colliders_)
        if (Collider* c = ref.get()) {
            c->body_ = {};
            c->key_ = 0;
        }
}

void PhysicsSystem::Register(Collider& collider) {
    if (collider.key_ != 0) return;
    collider.key_ = nextKey_++;
    collider.rigidbodyEpoch_ = ~std::uint64_t(0);
    colliders_.emplace_back(&collider);
    byKey_[collider.key_] = Ref<Collider>(&collider);
    Resolve(collider);
    collider.CreateBody(*this);
}

void PhysicsSystem::Unregister(Collider& collider) {
    if (collider.key_ == 0) return;
    collider.DestroyBody(*this);
    byKey_.erase(collider.key_);
    collider.key_ = 0;
    if (syncing_) {
        // Mid-sync the list keeps its places; emptied slots are dropped when the sync ends.
        for (auto& r : colliders_)
            if (r.get() == &collider) r.reset();
        return;
    }
    std::erase_if(colliders_, [&](const Ref<Collider>& r) { return r.get() == &collider || !r; });
}

void PhysicsSystem::Register(Rigidbody&) { ++rigidbodyEpoch_; }
void PhysicsSystem::Unregister(Rigidbody&) { ++rigidbodyEpoch_; }

void PhysicsSystem::Resolve(Collider& collider) {
    if (collider.rigidbodyEpoch_ == rigidbodyEpoch_) return;
    collider.rigidbody_ = Ref<Rigidbody>(collider.attachedRigidbody());
    collider.rigidbodyEpoch_ = rigidbodyEpoch_;
}

Rigidbody* PhysicsSystem::RigidbodyOf(Collider& collider) {
    Resolve(collider);
    return collider.rigidbody_.get();
}

void PhysicsSystem::Sync(Collider& collider) {
    if (collider.key_ == 0) return;
    Resolve(collider);
    collider.SyncBody(*this);
}

void PhysicsSystem::SyncTransforms() {
    lastSyncFrame_ = engine_.time().frameCount;
    if (syncing_) return;
    // Sync may run component code (a rigidbody asking for its collider) that registers or
    // unregisters colliders: walk by index, and let removals leave empty slots until the end.
    syncing_ = true;
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        if (Collider* c = colliders_[i].get()) Sync(*c);
    syncing_ = false;
    std::erase_if(colliders_, [](const Ref<Collider>& r) { return !r; });
}

void PhysicsSystem::SyncForQuery() {
    if (lastSyncFrame_ != engine_.time().frameCount) SyncTransforms();
}

Collider* PhysicsSystem::ColliderOf(BodyId body) const {
    if (!world_.IsAlive(body)) return nullptr;
    auto it = byKey_.find(world_.User(body));
    return it == byKey_.end() ? nullptr : it->second.get();
}

void PhysicsSystem::WriteBack() {
    for (auto& ref : colliders_) {
        Collider* c = ref.get();
        if (!c || c->appliedKind_ != BodyKind::Dynamic || !world_.IsAlive(c->body_)) continue;
        Transform& t = c->transform();
        t.SetPosition(world_.Position(c->body_));
        t.SetRotation(world_.Rotation(c->body_));
        // What the transform reads back, so the next sync sees no teleport.
        c->appliedPosition_ = t.position();
        c->appliedRotation_ = t.rotation();
        c->appliedStamp_ = t.worldStamp();
    }
}

void PhysicsSystem::FixedStep(Engine& engine) {
    SyncTransforms();
    world_.Step(engine.time().fixedDeltaTime);
    WriteBack();
    world_.DispatchTriggerEvents([this](const TriggerEvent& e) { Dispatch(e); });
}

void PhysicsSystem::Dispatch(const TriggerEvent& e) {
    Ref<Collider> trigger(ColliderOf(e.trigger));
    Ref<Collider> other(ColliderOf(e.other));
    if (!trigger || !other) return;
    // Parts of one object or of one rigid body do not trigger each other.
    if (&trigger->gameObject() == &other->gameObject()) return;
    if (trigger->rigidbody_ && trigger->rigidbody_ == other->rigidbody_) return;
    const bool enter = e.type == TriggerEvent::Type::Enter;

    // Every component of the collider's object, and of its Rigidbody's object when that is
    // another one; disabled components hear it too, so they can wake themselves.
    auto recipients = [](Collider& c) {
        std::vector<Ref<Component>> out;
        auto add = [&](GameObject& o) {
            const auto& comps = o.components();
            for (std::size_t i = 1; i < comps.size(); ++i) out.emplace_back(comps[i].get());
        };
        add(c.gameObject());
        if (Rigidbody* rb = c.rigidbody_.get(); rb && &rb->gameObject() != &c.gameObject()) add(rb->gameObject());
        return out;
    };
    auto send = [enter](const std::vector<Ref<Component>>& to, const Ref<Collider>& about) {
        for (const Ref<Component>& ref : to) {
            Component* c = ref.get();
            Collider* a = about.get();
            if (!a) return;
            if (!c || c->gameObject().destroyPending() || !c->gameObject().activeInHierarchy()) continue;
            if (enter)
                Engine::Guarded([c, a] { c->OnTriggerEnter(*a); }, "OnTriggerEnter");
            else
                Engine::Guarded([c, a] { c->OnTriggerExit(*a); }, "OnTriggerExit");
        }
    };
    auto toTrigger = recipients(*trigger);
    auto toOther = recipients(*other);
    send(toTrigger, other);
    send(toOther, trigger);
}

}  // namespace rs
