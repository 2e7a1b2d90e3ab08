// Cost of the ad screen: painting an ad's illustration (once per creative, on its first show)
// and a frame with a full-screen ad and a banner on screen (refresh, layout and input pause).
#include <benchmark/benchmark.h>

#include "platform/ads/AdRuntime.h"
#include "platform/ads/ui/AdArt.h"
#include "platform/ads/ui/AdScreen.h"
#include "platform/ui/UiSystem.h"

namespace {

void BM_AdIllustration512(benchmark::State& state) {
    const rs::AdCreative& creative = rs::AdCreative::All().front();
    for (auto _ : state) benchmark::DoNotOptimize(rs::AdArt::Illustration(creative, 512));
}
BENCHMARK(BM_AdIllustration512)->Unit(benchmark::kMillisecond);

void BM_FrameWithAdOnScreen(benchmark::State& state) {
    rs::Engine engine{rs::EngineOptions{}};
    rs::AdRuntime& rt = rs::AdRuntime::Install(engine, rs::AdsConfig{});
    rs::UiSystem::Of(engine);  // laid out and routed, as with a window
    rs::AdScreen::Of(engine);
    const std::uint64_t banner = rt.overlay().AddBanner("ca-app-pub-3940256099942544/6300978111", rs::AdSize::Banner(), rs::AdPosition::Top);
    rt.overlay().FindBanner(banner)->loaded = true;
    rs::FullScreenShow show;
    show.unitId = "ca-app-pub-3940256099942544/1033173712";
    show.duration = show.closeAfter = 1e9;  // stays for the whole run
    rt.overlay().Begin(show);
    engine.StepFrames(2);
    for (auto _ : state) engine.StepFrames(1);
}
BENCHMARK(BM_FrameWithAdOnScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
