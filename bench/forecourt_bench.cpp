// The whole GamePlay frame headless: the station HUD, the forecourt with a full wave of three
// cars driving in and queueing, the player's reticle ray, physics and tweens.
#include <benchmark/benchmark.h>

#include "gameplay_wave_support.h"
#include "platform/engine/Log.h"

namespace {

void BM_GamePlayFrameFullWave(benchmark::State& state) {
    rs::Log::SetEcho(false);
    rs::Engine engine{rs::EngineOptions{}};
    GasFillingController* forecourtPtr = OpenGamePlayWithFullWave(engine);
    if (!forecourtPtr) {
        state.SkipWithError("no GamePlay scene");
        return;
    }
    GasFillingController& forecourt = *forecourtPtr;
    engine.StepFrames(120, 1.0 / 60.0);  // the cars are on the enter path
    for (auto _ : state) engine.StepFrames(1, 1.0 / 60.0);
    state.counters["cars"] = static_cast<double>(forecourt.CarsSpawned.size());
}
BENCHMARK(BM_GamePlayFrameFullWave)->Unit(benchmark::kMicrosecond);

}  // namespace
