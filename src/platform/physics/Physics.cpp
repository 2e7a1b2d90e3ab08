/*
 * Answers scene queries for game code by running them on the current engine's physics world and
 * translating the bodies hit into collider components. Each query goes through System(), which
 * brings the bodies up to date before the world is asked. Bodies that belong to no collider are
 * left out of the results, so a ray passes on to the nearest body that has one. With no engine
 * running, queries log an error and return an empty result.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

namespace {

// Adds the physics module to the engine if it has none yet. Callers must handle a null result.
PhysicsSystem* System() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        Log::Error("Physics: queried with no engine running; nothing is hit");
        return nullptr;
    }
    PhysicsSystem& system = PhysicsSystem::Of(*engine);
    system.SyncForQuery();
    return &system;
}

// Returns nothing when the body maps to no collider, which callers take as a sign to go on to the
// next hit.
std::optional<RaycastHit> ToHit(PhysicsSystem& system, const RayHit& h) {
    Collider* c = system.ColliderOf(h.body);
    if (!c) return std::nullopt;
    RaycastHit hit;
    hit.collider = Ref<Collider>(c);
    hit.gameObject = Ref<GameObject>(&c->gameObject());
    hit.transform = Ref<Transform>(&c->transform());
    hit.rigidbody = Ref<Rigidbody>(system.RigidbodyOf(*c));
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    return hit;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           std::uint32_t layerMask, TriggerQuery triggers) {
    PhysicsSystem* system = System();
    if (!system) return std::nullopt;
    // The nearest body may not map to a collider (a bare body added through the world), so
    // take the nearest that does.
    auto hit = system->world().Raycast(origin, direction, maxDistance, layerMask, triggers);
    if (!hit) return std::nullopt;
    if (auto h = ToHit(*system, *hit)) return h;
    // RaycastAll is sorted nearest first, so the first hit that maps is the nearest collider. The
    // second cast is paid for only when a bare body was in front.
    for (const RayHit& h : system->world().RaycastAll(origin, direction, maxDistance, layerMask, triggers))
        if (auto mapped = ToHit(*system, h)) return mapped;
    return std::nullopt;
}

Collider* Physics::RaycastCollider(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                   std::uint32_t layerMask, TriggerQuery triggers, float* distance) {
    PhysicsSystem* system = System();
    if (!system) return nullptr;
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.triggers = triggers;
    RayHit hit;
    Collider* c = nullptr;
    if (system->world().Raycast(origin, direction, maxDistance, filter, hit)) c = system->ColliderOf(hit.body);
    // `hit.body` stays unset when the ray met nothing, so the costlier search runs only when a
    // bare body was hit.
    if (!c && hit.body) {
        // The nearest body is a bare one; the nearest collider behind it is the answer.
        for (const RayHit& h : system->world().RaycastAll(origin, direction, maxDistance, layerMask, triggers))
            if ((c = system->ColliderOf(h.body))) {
                hit = h;
                break;
            }
    }
    // On a miss `distance` is not written, so the caller's old value stays in it.
    if (c && distance) *distance = hit.distance;
    return c;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, TriggerQuery triggers) {
    auto found = Raycast(origin, direction, maxDistance, layerMask, triggers);
    if (!found) return false;
    // Reached only on a hit; a miss leaves the caller's `hit` as it was.
    hit = *found;
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, TriggerQuery triggers) {
    std::vector<RaycastHit> out;
    PhysicsSystem* system = System();
    if (!system) return out;
    for (const RayHit& h : system->world().RaycastAll(origin, direction, maxDistance, layerMask, triggers))
        if (auto mapped = ToHit(*system, h)) out.push_back(*mapped);
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask,
                                              TriggerQuery triggers) {
    std::vector<Collider*> out;
    PhysicsSystem* system = System();
    if (!system) return out;
    for (BodyId id : system->world().OverlapSphere(centre, radius, layerMask, triggers))
        if (Collider* c = system->ColliderOf(id)) out.push_back(c);
    return out;
}

bool Physics::CheckSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask, TriggerQuery triggers) {
    // Bare bodies do not count here, because OverlapSphere has already dropped them.
    return !OverlapSphere(centre, radius, layerMask, triggers).empty();
}

glm::vec3 Physics::gravity() {
    PhysicsSystem* system = System();
    // The fallback equals the gravity a new PhysicsWorld starts with.
    return system ? system->world().Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    if (PhysicsSystem* system = System()) system->world().SetGravity(gravity);
}

void Physics::SyncTransforms() {
    // Goes past System(), so a missing engine is no error here, and the sync runs even if this
    // frame has already had one.
    if (Engine* engine = Engine::CurrentOrNull()) PhysicsSystem::Of(*engine).SyncTransforms();
}

}  // namespace rs
