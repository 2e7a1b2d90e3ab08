#pragma once
// Opens "GamePlay" as a run reaches it (the surviving objects first) and sends a full wave of
// three cars, for the benchmarks that measure the station under load.
#include "forecourt/GasFillingController.h"
#include "platform/engine/Engine.h"
#include "scenes/GameBoot.h"

inline GasFillingController* OpenGamePlayWithFullWave(rs::Engine& engine) {
    GameBoot::CreateSurvivors();
    if (!engine.scenes().LoadNow("GamePlay")) return nullptr;
    engine.StepFrames(1);
    GasFillingController& forecourt = *GasFillingController::instance;
    forecourt.MaxCarsToSpawn = 3;
    // Waves are 1 to 3 cars at random; draw again until the wave is full.
    while (forecourt.CarsSpawned.size() < 3) {
        for (const auto& car : forecourt.CarsSpawned)
            if (car) engine.DestroyImmediate(car.get());
        forecourt.CarsSpawned.clear();
        forecourt.SpawnCars();
    }
    return &forecourt;
}
