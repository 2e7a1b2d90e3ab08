/*
 * Ties one customer car to the wash bay. Enabling the car hands its counter to the manager's
 * shared measure, and Update then watches that measure until the complete button is due. The end
 * of a path either announces the car or retires it and books the next. Two helpers work out where
 * a washer stands and which texel to clean next.
 */
#include "carwash/CarWashController.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"

#include "carwash/CarWashStationManager.h"
#include "economy/UI_Manager.h"
#include "forecourt/VehicleWheelsRotation.h"
#include "platform/paths/PathMover.h"

void CarWashController::OnEnable() {
    CarWashStationManager* manager = CarWashStationManager::Instance.get();
    if (!manager || !manager->changeCounter) return;
    manager->changeCounter->multiple = AccuracyMultiple;
    manager->changeCounter->counters.push_back(CounterObj);
}

// The mover's current path tells which end was reached. On the exit path carSpawned must be
// cleared, because SpawnCars does nothing while it is set.
void CarWashController::CarReadyToWash() {
    CarWashStationManager& manager = *CarWashStationManager::Instance;
    auto* mover = GetComponent<PathMover>();
    if (!mover) return;
    if (mover->path.get() == manager.carEnterPath.get()) {
        if (auto* wheels = GetComponent<VehicleWheelsRotation>()) wheels->local = false;
        mover->SetSpeed(1.0f);
        UI_Manager::instance->ShowNotificationForCarWash();
    } else if (mover->path.get() == manager.carExitPath.get()) {
        manager.carSpawned = Ref<GameObject>();
        engine().Destroy(&gameObject(), 0.2f);
        manager.SpawnCarsWithDelay();
    }
}

// The flag latches, so the button is switched on here once per car and stays hidden if something
// else hides it later.
void CarWashController::Update() {
    if (flag) return;
    CarWashStationManager* manager = CarWashStationManager::Instance.get();
    if (!manager || !manager->changeCounter) return;
    if (manager->changeCounter->percent2 >= 20.0f) {
        UI_Manager::instance->CarWashCompleteButton->SetActive(true);
        flag = true;
    }
}

CarWashController::Stand CarWashController::StandFor(const glm::vec3& spot) const {
    const glm::vec3 centre = transform().position();
    glm::vec3 out = spot - centre;
    out.y = 0.0f;
    out = glm::length(out) > 1e-3f ? glm::normalize(out) : glm::vec3(1, 0, 0);
    const glm::vec3 local = transform().InverseTransformDirection(out);
    // The 2.2 weight favours the long sides: a local direction of (0.5, 0.87) gives 1.1 against
    // 0.87 and picks the side, while (0.4, 0.92) gives 0.88 and picks an end.
    const glm::vec3 side = std::abs(local.x) * 2.2f > std::abs(local.z) ? glm::vec3(local.x > 0 ? 1 : -1, 0, 0)
                                                                         : glm::vec3(0, 0, local.z > 0 ? 1 : -1);
    const glm::vec3 dir = transform().TransformDirection(side);
    const float reach = std::abs(side.x) > 0 ? 2.4f : 3.6f;
    // Keeps the spot's offset along the side and replaces its outward part with the reach. For an
    // unturned car at the origin, spot (0.9, 1, 0.8) gives (2.4, 0, 0.8) once the height is
    // dropped.
    glm::vec3 stand = centre + dir * reach + (spot - centre) - dir * glm::dot(spot - centre, dir);
    stand.y = 0.0f;
    return {stand, dir};
}

// Strides of 7919, a prime, reach every texel once unless the count is a multiple of it. With
// 10000 texels and cursor 0 the probes are 0, 7919, 5838.
int CarWashController::NextDirtyTexel(const rs::ChangeCounter& counter, int texels, std::size_t& cursor) {
    int pick = -1;
    for (int k = 0; k < texels && pick < 0; ++k) {
        const int i = static_cast<int>((cursor + static_cast<std::size_t>(k) * 7919u) % static_cast<std::size_t>(texels));
        if (counter.Inside(i) && !counter.Changed(i)) pick = i;
    }
    cursor += 104729u;
    return pick;
}
