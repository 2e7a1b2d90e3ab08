// Cost of the ad stand-ins' hand-over and of checking a web address before it may be opened.
#include <benchmark/benchmark.h>

#include "platform/ads/AdRuntime.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/MobileAds.h"
#include "platform/device/WebAddress.h"

namespace {

// One load: request, report on the report thread, hand-over, handled on the main thread.
void BM_AdLoadRoundTrip(benchmark::State& state) {
    rs::Engine engine{rs::EngineOptions{}};
    rs::AdsConfig config;
    config.loadLatencySeconds = 0.0;
    rs::AdRuntime::Install(engine, config);
    int handled = 0;
    for (auto _ : state) {
        rs::InterstitialAd::Load("ca-app-pub-3940256099942544/1033173712", rs::AdRequest{},
                                 [&handled](std::shared_ptr<rs::InterstitialAd>, std::optional<rs::LoadAdError>) {
                                     rs::MobileAds::ExecuteInUpdate([&handled] { ++handled; });
                                 });
        engine.StepFrames(2);  // frame 1: due and reported; frame 2: handed over
    }
    if (handled != static_cast<int>(state.iterations())) state.SkipWithError("a report was lost");
}
BENCHMARK(BM_AdLoadRoundTrip);

// An idle ad runtime's share of a frame.
void BM_FrameWithIdleAdRuntime(benchmark::State& state) {
    rs::Engine engine{rs::EngineOptions{}};
    rs::AdRuntime::Install(engine, rs::AdsConfig{});
    for (auto _ : state) engine.StepFrames(1);
}
BENCHMARK(BM_FrameWithIdleAdRuntime);

void BM_WebAddressIsSafe(benchmark::State& state) {
    const std::string url = "https://play.google.com/store/apps/developer?id=Roadside%20Studio&hl=en&gl=US";
    for (auto _ : state) benchmark::DoNotOptimize(rs::WebAddress::IsSafe(url));
}
BENCHMARK(BM_WebAddressIsSafe);

}  // namespace
