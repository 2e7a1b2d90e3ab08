// Cost of opening the front end's scenes (backdrop, canvas, dialogs) and of one menu frame
// with its keyboard navigators and the UI layout.
#include <benchmark/benchmark.h>

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameBoot.h"

namespace {

void BM_OpenFrontendScene(benchmark::State& state, const char* scene) {
    rs::Engine engine{rs::EngineOptions{}};
    rs::Audio::Of(engine);
    GameBoot::CreateSurvivors();
    for (auto _ : state) {
        engine.scenes().LoadNow(scene);
        engine.StepFrames(1);
    }
}
BENCHMARK_CAPTURE(BM_OpenFrontendScene, Start, "Start")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenFrontendScene, MainManu, "MainManu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenFrontendScene, Loading, "Loading")->Unit(benchmark::kMillisecond);

void BM_MainMenuFrame(benchmark::State& state) {
    rs::Engine engine{rs::EngineOptions{}};
    rs::Audio::Of(engine);
    rs::UiSystem::Of(engine);
    GameBoot::CreateSurvivors();
    engine.scenes().LoadNow("MainManu");
    engine.StepFrames(2);
    for (auto _ : state) engine.StepFrames(1);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
