// The sandbox scene headless: one whole frame (the touch walker circling on the stick and the
// look drag, two passers-by on the navmesh, the loop box, the door's trigger and physics), and
// the scene's load with its navmesh bake.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/input/FixedJoystick.h"

namespace {

void BM_SandboxFrame(benchmark::State& state) {
    rs::Engine engine{rs::EngineOptions{}};
    if (!engine.scenes().LoadNow("Sandbox")) {
        state.SkipWithError("the Sandbox scene is not registered");
        return;
    }
    rs::Input& input = engine.input();
    auto* stick = engine.FindObjectOfType<rs::FixedJoystick>();
    const glm::vec2 centre = stick->BaseCenter();
    input.TouchDown(0, centre);
    input.TouchMove(0, centre + glm::vec2(0, stick->BaseRadius()));
    engine.StepFrames(60);
    for (auto _ : state) {
        input.AddLook({1.0f, 0.0f});  // 2 degrees a frame: a circle about 22 m round
        engine.StepFrames(1);
    }
}
BENCHMARK(BM_SandboxFrame)->Unit(benchmark::kMicrosecond);

void BM_SandboxLoad(benchmark::State& state) {
    rs::Engine engine{rs::EngineOptions{}};
    for (auto _ : state) {
        if (!engine.scenes().LoadNow("Sandbox")) {
            state.SkipWithError("the Sandbox scene is not registered");
            return;
        }
    }
}
BENCHMARK(BM_SandboxLoad)->Unit(benchmark::kMillisecond);

}  // namespace
