#pragma once
// The physics world: Bullet behind a small value-typed interface, so nothing outside
// physics/ includes Bullet headers.
//
// Choices worth knowing:
// - The world advances only through Step(), one fixed step (0.02 s unless told) at a time;
//   the engine's fixed-step loop drives it.
// - Ray casts and overlap queries skip trigger bodies unless the call asks for them
//   (TriggerQuery::Collide). A ray that starts inside a box, sphere or capsule does not hit
//   it; triangle meshes are hit on their front faces only (counter-clockwise winding).
// - Trigger overlaps are reported for pairs with at least one trigger that really overlap
//   (touching is not enough) and where at least one body moves: kinematic, dynamic, or a
//   static body whose pose has been set since it was added. Two static colliders that were
//   never moved (a zone and the floor it stands on) never trigger each other; a collider
//   moved by its transform enters triggers without needing a rigid body.
// - Body ids carry a generation, so an id kept after its body was removed never names a
//   body added later into the same slot.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rs {

// Layer masks: bit n stands for layer n (0-31).
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
inline constexpr float kPhysicsFixedStep = 0.02f;

struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a body
    bool IsValid() const { return generation != 0; }
    explicit operator bool() const { return IsValid(); }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

enum class ShapeType { Box, Sphere, Capsule, Mesh };

struct TriangleMeshData {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

// Dimensions are those of the unscaled shape; the body's scale is applied on top.
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    glm::vec3 center{0.0f};  // offset from the body's origin, in its local axes
    glm::vec3 size{1.0f};    // box: full edge lengths
    float radius = 0.5f;     // sphere, capsule
    float height = 2.0f;     // capsule: total height along local Y, caps included
    std::shared_ptr<const TriangleMeshData> mesh;

    static ShapeDesc Box(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f));
    static ShapeDesc Sphere(float radius, glm::vec3 center = glm::vec3(0.0f));
    static ShapeDesc Capsule(float radius, float height, glm::vec3 center = glm::vec3(0.0f));
    static ShapeDesc Mesh(std::shared_ptr<const TriangleMeshData> mesh);
    friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

enum class BodyKind {
    Static,     // does not move by itself; may be moved by setting its pose
    Kinematic,  // follows the pose set before each step and pushes dynamic bodies
    Dynamic,    // simulated; read its pose back after each step
};

struct BodyDesc {
    ShapeDesc shape;
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    int layer = 0;
    std::string tag = "Untagged";
    std::uint64_t user = 0;  // the owner's handle, handed back with hits and events
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    float mass = 1.0f;  // dynamic bodies only
    bool useGravity = true;
};

enum class TriggerQuery { Ignore, Collide };

struct RayHit {
    BodyId body;
    std::uint64_t user = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// A convex sweep's first contact.
struct SweepHit {
    BodyId body;
    float fraction = 0.0f;  // of the swept path
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // points from the surface towards the swept shape
};

// A penetration found by a contact test: move the tested shape by normal * depth to separate.
struct PenetrationContact {
    BodyId body;
    glm::vec3 normal{0.0f};
    float depth = 0.0f;
};

// Which bodies a query sees.
struct QueryFilter {
    std::uint32_t layerMask = kAllLayers;
    TriggerQuery triggers = TriggerQuery::Ignore;
    bool includeDynamic = true;
    BodyId ignore;  // usually the querying body itself
};

struct TriggerEvent {
    enum class Type { Enter, Exit };
    Type type = Type::Enter;
    BodyId trigger;  // when both bodies are triggers, the one added first
    BodyId other;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Returns an invalid id (and logs why) for a shape that cannot be built.
    BodyId AddBody(const BodyDesc& desc);
    // Drops the body and any overlap it was part of; no exit is reported for those.
    void RemoveBody(BodyId id);
    bool IsAlive(BodyId id) const;
    std::size_t BodyCount() const;

    // Pose of the body's origin (the shape's centre offset is applied inside).
    void SetPose(BodyId id, const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 Position(BodyId id) const;
    glm::quat Rotation(BodyId id) const;

    // Rebuilds the shape; used when a collider's size or its object's scale changes.
    bool SetShape(BodyId id, const ShapeDesc& shape, const glm::vec3& scale);
    void SetKind(BodyId id, BodyKind kind);
    void SetTrigger(BodyId id, bool trigger);
    void SetLayer(BodyId id, int layer);
    void SetTag(BodyId id, std::string tag);
    void SetUser(BodyId id, std::uint64_t user);

    BodyKind Kind(BodyId id) const;
    bool IsTrigger(BodyId id) const;
    int Layer(BodyId id) const;
    const std::string& Tag(BodyId id) const;
    std::uint64_t User(BodyId id) const;

    // Dynamic bodies.
    void SetLinearVelocity(BodyId id, const glm::vec3& velocity);
    glm::vec3 LinearVelocity(BodyId id) const;
    void SetAngularVelocity(BodyId id, const glm::vec3& velocity);
    glm::vec3 AngularVelocity(BodyId id) const;
    void SetMass(BodyId id, float mass);
    void SetUseGravity(BodyId id, bool useGravity);
    void AddImpulse(BodyId id, const glm::vec3& impulse);

    void SetGravity(const glm::vec3& gravity);
    glm::vec3 Gravity() const;

    // One simulation step, then the trigger overlaps are compared with the last step's.
    void Step(float dt = kPhysicsFixedStep);

    // Enter and exit events of the last step: enters first, each list in the order the
    // bodies were added. Taking them clears them.
    std::vector<TriggerEvent> TakeTriggerEvents();
    // Calls `fn` for each pending event whose two bodies are still alive when its turn
    // comes, so a handler may remove bodies (its own or others) safely.
    void DispatchTriggerEvents(const std::function<void(const TriggerEvent&)>& fn);

    std::optional<RayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float length,
                                      std::uint32_t layerMask = kDefaultRaycastLayers,
                                      TriggerQuery triggers = TriggerQuery::Ignore) const;
    std::optional<RayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float length,
                                      const QueryFilter& filter) const;
    // The same, filling `hit`; allocates nothing.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float length, const QueryFilter& filter,
                 RayHit& hit) const;
    // Every body along the ray, nearest first, one hit per body.
    std::vector<RayHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float length,
                                       std::uint32_t layerMask = kDefaultRaycastLayers,
                                       TriggerQuery triggers = TriggerQuery::Ignore) const;
    // Bodies touching or inside the sphere, in the order they were added.
    std::vector<BodyId> OverlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask = kAllLayers,
                                      TriggerQuery triggers = TriggerQuery::Ignore) const;

    // Convex queries for movers. The capsule stands along world Y.
    std::optional<SweepHit> SweepCapsule(float radius, float height, const glm::vec3& from, const glm::vec3& to,
                                         const QueryFilter& filter) const;
    std::vector<PenetrationContact> CapsulePenetrations(float radius, float height, const glm::vec3& centre,
                                                        const QueryFilter& filter) const;

    // For movers that skip work while nothing around them changes: the clock advances whenever
    // a body is added, posed, reshaped or refiltered (not when the simulation moves a
    // dynamic body), and CountUnchangedInBox gives the number
    // of bodies passing `filter` whose bounds overlap the box, or -1 when one of them changed
    // after `since`. A body that left the box shows as a smaller count.
    std::uint64_t ChangeClock() const;
    int CountUnchangedInBox(const glm::vec3& lo, const glm::vec3& hi, const QueryFilter& filter,
                            std::uint64_t since) const;

    // Reads as expired once the world is destroyed; lets owners of bodies outlive it safely.
    std::weak_ptr<const int> LifeToken() const { return life_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<const int> life_;
};

}  // namespace rs
