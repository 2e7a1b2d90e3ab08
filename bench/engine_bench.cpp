// Frame cost of the runtime itself: an empty scene, and 1,000 objects with an Update each.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

namespace {

struct Spinner : rs::Component {
    float angle = 0.0f;
    void Update() override { angle += engine().time().deltaTime; }
};

void BM_EmptyFrame(benchmark::State& state) {
    rs::Engine engine{rs::EngineOptions{}};
    for (auto _ : state) engine.StepFrames(1);
}
BENCHMARK(BM_EmptyFrame);

void BM_ThousandUpdates(benchmark::State& state) {
    rs::Engine engine{rs::EngineOptions{}};
    for (int i = 0; i < 1000; ++i) rs::GameObject::Create("Spinner")->AddComponent<Spinner>();
    for (auto _ : state) engine.StepFrames(1);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandUpdates);

}  // namespace
