#include "carwash/CarWashController.h"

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

void CarWashController::Update() {
    if (flag) return;
    CarWashStationManager* manager = CarWashStationManager::Instance.get();
    if (!manager || !manager->changeCounter) return;
    if (manager->changeCounter->percent2 >= 20.0f) {
        UI_Manager::instance->CarWashCompleteButton->SetActive(true);
        flag = true;
    }
}
