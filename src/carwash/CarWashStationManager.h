#pragma once
// The wash bay's loop: once the shutter opens, customer cars come one at a time along the
// enter path; the complete button grades the car in the bay by its cleanliness, pays, and
// sends it out along the exit path; 7 to 11 seconds after it has left the next one comes.
#include <vector>

#include "core/Game.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Template.h"
#include "platform/paint/ChangeCounterText.h"
#include "platform/paths/WaypointPath.h"

class CarWashStationManager : public Component {
public:
    std::vector<Template> cars;
    Ref<GameObject> CarWashEnvironment;
    Ref<rs::Animator> shutter;
    // Published when created.
    static inline Ref<CarWashStationManager> Instance;
    bool IsShutterOpened = false;
    Ref<GameObject> CelebrationsOnOpening;
    Ref<Transform> CarSpawnPosition;
    Ref<rs::WaypointPath> carEnterPath;
    Ref<rs::WaypointPath> carExitPath;
    Ref<rs::ChangeCounterText> changeCounter;
    Ref<GameObject> carSpawned;

    void Awake() override { Instance = this; }

    void StartSpawningCar();
    void SpawnCars();
    void SpawnCarsWithDelay();
    void CarWashCompleteButtonPressed();
    void ScoreCalculation();
    // The gun is taken up again: a car whose complete button was hidden by a put-back, and
    // that is still clean enough, gets its button back (or it would stay in the bay for good).
    void WashingResumed();
    // The whole seconds the last SpawnCarsWithDelay waited.
    int lastSpawnDelay() const { return lastSpawnDelay_; }

private:
    void CarWashComplete();
    void changeSpeed();
    int lastSpawnDelay_ = 0;
    bool completing_ = false;
};
