// The whole GamePlay frame headless: the station HUD, the forecourt with a full wave of three
// cars driving in and queueing, the player's reticle ray, physics and tweens.
#include <benchmark/benchmark.h>

#include "ads/AdsHandler.h"
#include "forecourt/GasFillingController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scenes/GameBoot.h"

namespace {

void BM_GamePlayFrameFullWave(benchmark::State& state) {
    rs::Log::SetEcho(false);
    rs::Engine engine{rs::EngineOptions{}};
    GameBoot::CreateSurvivors();
    engine.BeginBuild();
    engine.CreateObject("AdsHandler")->AddComponent<AdsHandler>();
    engine.EndBuild();
    if (!engine.scenes().LoadNow("GamePlay")) {
        state.SkipWithError("no GamePlay scene");
        return;
    }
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
    engine.StepFrames(120, 1.0 / 60.0);  // the cars are on the enter path
    for (auto _ : state) engine.StepFrames(1, 1.0 / 60.0);
    state.counters["cars"] = static_cast<double>(forecourt.CarsSpawned.size());
}
BENCHMARK(BM_GamePlayFrameFullWave)->Unit(benchmark::kMicrosecond);

}  // namespace
