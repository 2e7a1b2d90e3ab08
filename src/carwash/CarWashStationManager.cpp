/*
 * Runs the bay one car at a time, with carSpawned marking it as occupied. A delayed SpawnCars
 * places a car and starts it on the enter path; pressing the complete button schedules the grading
 * and then the departure. The car's own controller clears carSpawned at the end of the exit path
 * and asks for the next.
 */
#include "carwash/CarWashStationManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

#include "ads/AdsHandler.h"
#include "carwash/CarWashController.h"
#include "core/BehaviourExtensions.h"
#include "economy/ScoreManager.h"
#include "economy/UI_Manager.h"
#include "platform/paths/PathMover.h"

void CarWashStationManager::StartSpawningCar() {
    BehaviourExtensions::CallWithDelay(*this, [self = Ref<CarWashStationManager>(this)] { self->SpawnCars(); }, 5.0f);
}

void CarWashStationManager::SpawnCars() {
    if (carSpawned || cars.empty()) return;
    // Both bounds are included, hence the minus one: three cars give 0 to 2.
    const int index = engine().random().Range(0, static_cast<int>(cars.size()) - 1);
    GameObject* car = cars[static_cast<std::size_t>(index)].Instantiate();
    carSpawned = car;
    // Cleared for the new car, so that WashingResumed can offer the button again.
    completing_ = false;
    car->transform().SetPosition(CarSpawnPosition->position());
    car->transform().SetRotation(CarSpawnPosition->rotation());
    if (auto* mover = car->GetComponent<PathMover>()) {
        mover->SetPath(carEnterPath);
        mover->StartMoving();
    }
}

void CarWashStationManager::SpawnCarsWithDelay() {
    // Whole seconds, 7 to 11 both included.
    lastSpawnDelay_ = engine().random().Range(7, 11);
    BehaviourExtensions::CallWithDelay(*this, [self = Ref<CarWashStationManager>(this)] { self->SpawnCars(); },
                                       static_cast<float>(lastSpawnDelay_));
}

void CarWashStationManager::CarWashCompleteButtonPressed() {
    // Stays set until the next spawn, so taking up the gun cannot bring the button back for a car
    // already being graded. Grading comes one second before departure, which leaves the face in
    // view while the car stands.
    completing_ = true;
    Invoke(&CarWashStationManager::ScoreCalculation, 0.5f);
    Invoke(&CarWashStationManager::CarWashComplete, 1.5f);
    UI_Manager::instance->CarWashCompleteButton->SetActive(false);
}

void CarWashStationManager::WashingResumed() {
    GameObject* car = carSpawned.get();
    if (!car || completing_ || !changeCounter) return;
    auto* controller = car->GetComponent<CarWashController>();
    if (controller && controller->buttonShown() && changeCounter->percent2 >= 20.0f)
        UI_Manager::instance->CarWashCompleteButton->SetActive(true);
}

// Starts from the lowest grade and raises it by cleanliness: 40 pays 50 coins and costs 5 XP, 60
// pays 90 with no XP, and 86 or more pays 100 plus 4 to 6 each of XP and tip. A missing car still
// pays but shows no face.
void CarWashStationManager::ScoreCalculation() {
    const float p = changeCounter->percent2;
    GameObject* car = carSpawned.get();
    CarWashController* controller = car ? car->GetComponent<CarWashController>() : nullptr;
    int coins = 50, xp = -5, tip = 0;
    Ref<GameObject> face = controller ? controller->Angry : Ref<GameObject>();
    if (p >= 86.0f) {
        coins = 100;
        xp = engine().random().Range(4, 6);
        tip = engine().random().Range(4, 6);
        face = controller ? controller->Happyemoji : Ref<GameObject>();
    } else if (p >= 55.0f) {
        coins = 90;
        xp = 0;
        face = controller ? controller->Unsatisfactory : Ref<GameObject>();
    }
    if (face) face->SetActive(true);
    UI_Manager::instance->ItemSoldPanel->SetActive(true);
    ScoreManager& score = *ScoreManager::instance;
    score.ADD_Coins(coins);
    score.ADD_XP(xp);
    score.ADD_Tip(tip);
}

void CarWashStationManager::CarWashComplete() {
    GameObject* car = carSpawned.get();
    if (!car) return;
    if (auto* mover = car->GetComponent<PathMover>()) {
        mover->SetPath(carExitPath);
        mover->StartMoving();
        mover->SetSpeed(1.0f);
    }
    // The car pulls away at speed 1 and goes to 3 two seconds later. changeSpeed looks the car up
    // afresh, as it may be gone by then.
    Invoke(&CarWashStationManager::changeSpeed, 2.0f);
    AdsHandler::Instance->AdmobThenOrrin();
}

void CarWashStationManager::changeSpeed() {
    if (GameObject* car = carSpawned.get())
        if (auto* mover = car->GetComponent<PathMover>()) mover->SetSpeed(3.0f);
}
