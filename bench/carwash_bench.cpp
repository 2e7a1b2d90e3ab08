// The car wash's costs: one paint stamp on a 256 x 256 car body (with its change counter
// following), the per-frame cleanliness of five such cars (integer sums, no texel scan), and
// the whole washing frame headless.
#include <benchmark/benchmark.h>

#include <vector>

#include "carwash/JetHitPainter.h"
#include "carwash_scene_support.h"
#include "platform/engine/Log.h"
#include "platform/paint/ChangeCounterText.h"
#include "platform/paint/PaintSphere.h"
#include "platform/paint/PaintableSurface.h"
#include "scenes/CarWashCars.h"

namespace {

// Entry i of both lists comes from the same car. The pointers own nothing, so they are used only
// while the engine of the calling benchmark lives.
struct Cars {
    std::vector<rs::PaintableSurface*> surfaces;
    std::vector<rs::ChangeCounter*> counters;
};

Cars MakeCars(int n) {
    Cars c;
    const auto designs = CarWashCars::Designs();
    // Designs repeat when n exceeds their number, and the cars stand 6 units apart along x, so the
    // fifth is at x = 24.
    for (int i = 0; i < n; ++i) {
        GameObject* car = CarWashCars::Make(designs[static_cast<std::size_t>(i) % designs.size()]).Instantiate();
        car->transform().SetPosition({static_cast<float>(i) * 6.0f, 0.0f, 0.0f});
        c.surfaces.push_back(car->GetComponentInChildren<rs::PaintableSurface>());
        c.counters.push_back(car->GetComponentInChildren<rs::ChangeCounter>());
    }
    return c;
}

void BM_PaintStamp256(benchmark::State& state) {
    rs::Log::SetEcho(false);
    rs::Engine engine{rs::EngineOptions{}};
    Cars cars = MakeCars(1);
    rs::PaintableSurface& surface = *cars.surfaces[0];
    GameObject* brushObject = GameObject::Create("Brush");
    auto* brush = brushObject->AddComponent<rs::PaintSphere>();
    brush->blendMode = rs::PaintBlendMode::ReplaceCustom;
    brush->radius = 0.16f;
    brush->hardness = 0.7f;
    // Points on the flank and the bonnet, in turn.
    std::vector<glm::vec3> points;
    // The odd stride 7919 shares no factor with 65536, so the 64 texel indices all differ and lie
    // scattered: 1013, 8932, 16851 and so on, wrapping to 6748 at i = 9.
    for (int i = 0; i < 64; ++i)
        points.push_back(surface.transform().TransformPoint(surface.TexelPosition((i * 7919 + 1013) % (256 * 256))));
    std::size_t k = 0;
    long texels = 0;
    for (auto _ : state) {
        texels += brush->Stamp(surface, points[k]);
        k = (k + 1) % points.size();
        // Back to dirt now and then, so stamps keep changing texels.
        if (k == 0) {
            // The reset touches the whole surface, so the timer stops for it and the figure covers
            // stamping only.
            state.PauseTiming();
            surface.ResetState();
            state.ResumeTiming();
        }
    }
    // An average over all stamps; a value near zero would mean the stamps were hitting texels
    // already painted.
    state.counters["texels/stamp"] = benchmark::Counter(static_cast<double>(texels) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PaintStamp256)->Unit(benchmark::kMicrosecond);

void BM_CleanlinessFiveCars256(benchmark::State& state) {
    rs::Log::SetEcho(false);
    rs::Engine engine{rs::EngineOptions{}};
    Cars cars = MakeCars(5);
    auto* text = GameObject::Create("Cleanliness")->AddComponent<rs::ChangeCounterText>();
    for (rs::ChangeCounter* c : cars.counters) text->counters.emplace_back(c);
    text->multiple = 1.15f;
    for (auto _ : state) {
        text->Refresh();
        benchmark::DoNotOptimize(text->percent2);
    }
    // A fixed label, 327680 texels, that gives the time its scale; nothing is counted here.
    state.counters["texels"] = static_cast<double>(5 * 256 * 256);
}
BENCHMARK(BM_CleanlinessFiveCars256)->Unit(benchmark::kNanosecond);

void BM_WashingFrame(benchmark::State& state) {
    rs::Log::SetEcho(false);
    rs::Engine engine{rs::EngineOptions{}};
    if (!OpenWashing(engine)) {
        state.SkipWithError("no car wash");
        return;
    }
    // OpenWashing presses the wash button as its last act, so one simulated second passes untimed
    // before the measured frames.
    engine.StepFrames(60, 1.0 / 60.0);
    for (auto _ : state) engine.StepFrames(1, 1.0 / 60.0);
    // Both figures are read once, after the loop, and describe the end state. A stamp count of 0
    // also stands for a missing JetHitPainter.
    state.counters["clean%"] = CarWashStationManager::Instance->changeCounter->percent2;
    state.counters["stamps"] = static_cast<double>(JetHitPainter::Instance ? JetHitPainter::Instance->stamps : 0);
}
BENCHMARK(BM_WashingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
