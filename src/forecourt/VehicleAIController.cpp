#include "forecourt/VehicleAIController.h"

#include "platform/paths/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {
constexpr float kLookAhead = 4.0f;
constexpr int kCarLayer = 13;
constexpr float kCruiseSpeed = 3.0f;
}  // namespace

void VehicleAIController::PushRay() {
    PathMover* mover = mover_.Get([&] { return GetComponent<PathMover>(); });
    if (!mover) return;
    const Collider* hit = Physics::RaycastCollider(transform().position(), transform().forward(), kLookAhead, 1u << kCarLayer);
    const bool blocked = hit && hit->gameObject().CompareTag("Car");
    mover->SetSpeed(blocked ? 0.0f : kCruiseSpeed);
}
