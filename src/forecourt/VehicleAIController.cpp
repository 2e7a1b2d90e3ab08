#include "forecourt/VehicleAIController.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/paths/PathMover.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {
constexpr float kLookAhead = 4.0f;
constexpr int kCarLayer = 13;
constexpr float kCruiseSpeed = 3.0f;
// How far beyond the bumper someone on foot makes the car stop, and how fast it eases them
// out of its way, to the side they stand on. Only a walker the car would run into squarely
// counts; one it would only brush is pushed aside by the body.
constexpr float kWalkerGap = 1.2f;
constexpr float kEaseAsideSpeed = 2.5f;
}  // namespace

CharacterController* VehicleAIController::WalkerAhead(glm::vec3& aside) {
    const rs::BoxCollider* body = body_.Get([&] { return GetComponent<rs::BoxCollider>(); });
    const glm::vec3 size = body ? body->size : glm::vec3(1.8f, 1.6f, 4.4f);
    const glm::vec3 at = transform().position();
    const glm::vec3 forward = transform().forward();
    const glm::vec3 right = transform().right();
    const glm::vec3 probe = at + forward * (size.z * 0.5f + kWalkerGap * 0.5f) + glm::vec3(0.0f, 0.9f, 0.0f);
    const float reach = glm::length(glm::vec2(size.x * 0.5f, kWalkerGap * 0.5f)) + 0.5f;
    // The few walkers are checked directly: a sphere query against the whole scene every frame
    // for every car cost more than the rest of the station together. All cars share one list,
    // found again when the hierarchy changes.
    static struct {
        std::uint64_t engine = 0;
        std::uint64_t version = 0;
        std::vector<Ref<CharacterController>> list;
    } walkers;
    if (const std::uint64_t version = engine().hierarchyVersion(); engine().id() != walkers.engine || version != walkers.version) {
        walkers.list.clear();
        for (CharacterController* c : FindObjectsOfType<CharacterController>(true)) walkers.list.emplace_back(c);
        walkers.engine = engine().id();
        walkers.version = version;
    }
    for (const Ref<CharacterController>& ref : walkers.list) {
        CharacterController* walker = ref.get();
        if (!walker || !walker->isActiveAndEnabled()) continue;
        const glm::vec3 d = walker->transform().position() - at;
        if (std::abs(walker->transform().position().y - probe.y) > reach + walker->height * 0.5f) continue;
        const float ahead = glm::dot(d, forward) - size.z * 0.5f;
        const float side = glm::dot(d, right);
        if (ahead > -walker->radius && ahead < kWalkerGap + walker->radius && std::abs(side) < size.x * 0.5f + walker->radius * 0.5f) {
            aside = side >= 0.0f ? right : -right;
            aside.y = 0.0f;
            return walker;
        }
    }
    return nullptr;
}

void VehicleAIController::PushRay() {
    PathMover* mover = mover_.Get([&] { return GetComponent<PathMover>(); });
    if (!mover) return;
    const Collider* hit = Physics::RaycastCollider(transform().position(), transform().forward(), kLookAhead, 1u << kCarLayer);
    glm::vec3 aside(0.0f);
    CharacterController* walker = WalkerAhead(aside);
    // Waits while it eases the walker aside; it never drives into them.
    if (walker) walker->Move(aside * (kEaseAsideSpeed * engine().time().deltaTime));
    const bool blocked = (hit && hit->gameObject().CompareTag("Car")) || walker;
    mover->SetSpeed(blocked ? 0.0f : kCruiseSpeed);
}
