#pragma once
// Scene queries for game code, in the usual engine's spelling: Physics::Raycast(origin,
// direction, hit, maxDistance, layerMask). Hits name collider components; trigger colliders
// are skipped unless a query asks for them; a ray starting inside a collider does not hit it.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/physics/PhysicsWorld.h"

namespace rs {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    Ref<Transform> transform;
    Ref<Rigidbody> rigidbody;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr std::uint32_t DefaultRaycastLayers = kDefaultRaycastLayers;
    static constexpr std::uint32_t AllLayers = kAllLayers;
    static constexpr int IgnoreRaycastLayer = kIgnoreRaycastLayer;

    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = kInfinity,
                                             std::uint32_t layerMask = DefaultRaycastLayers,
                                             TriggerQuery triggers = TriggerQuery::Ignore);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, std::uint32_t layerMask = DefaultRaycastLayers,
                        TriggerQuery triggers = TriggerQuery::Ignore);
    // The nearest collider along the ray, or nullptr: for use within the current call, with no
    // hit record built (the per-frame probes of many movers). `distance` receives its distance.
    static Collider* RaycastCollider(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance = kInfinity, std::uint32_t layerMask = DefaultRaycastLayers,
                                     TriggerQuery triggers = TriggerQuery::Ignore, float* distance = nullptr);
    // Nearest first, one hit per collider.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity,
                                              std::uint32_t layerMask = DefaultRaycastLayers,
                                              TriggerQuery triggers = TriggerQuery::Ignore);
    // Colliders touching or inside the sphere, in the order they were enabled. The pointers
    // are for use within the current call.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                                std::uint32_t layerMask = AllLayers,
                                                TriggerQuery triggers = TriggerQuery::Ignore);
    static bool CheckSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask = AllLayers,
                            TriggerQuery triggers = TriggerQuery::Ignore);

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);
    // Pushes every collider's transform to the world now.
    static void SyncTransforms();
};

}  // namespace rs
