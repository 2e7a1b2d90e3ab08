#include "forecourt/VehicleAIController.h"

#include "platform/paths/PathMover.h"
#include "platform/physics/Physics.h"

namespace {
constexpr float kLookAhead = 4.0f;
constexpr int kCarLayer = 13;
constexpr float kCruiseSpeed = 3.0f;
}  // namespace

void VehicleAIController::PushRay() {
    PathMover* mover = GetComponent<PathMover>();
    if (!mover) return;
    const auto hit = Physics::Raycast(transform().position(), transform().forward(), kLookAhead, 1u << kCarLayer);
    const bool blocked = hit && hit->gameObject && hit->gameObject->CompareTag("Car");
    mover->SetSpeed(blocked ? 0.0f : kCruiseSpeed);
}
