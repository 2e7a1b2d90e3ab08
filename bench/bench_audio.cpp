#include <benchmark/benchmark.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/audio/Synth.h"

namespace {

// Start-up cost of the game's sounds, all clips rendered side by side as the game does.
void BM_SynthRenderGameClips(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(rs::Synth::RenderGameClips());
}
BENCHMARK(BM_SynthRenderGameClips)->Unit(benchmark::kMillisecond)->UseRealTime();

// One clip at a time, to see which recipe costs what.
void BM_SynthRender(benchmark::State& state) {
    const std::string& name = rs::Synth::GameClipNames()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(name);
    for (auto _ : state) benchmark::DoNotOptimize(rs::Synth::Render(name));
}
BENCHMARK(BM_SynthRender)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

// The per-frame cost of keeping 32 voices' clocks.
void BM_AudioDeviceAdvance32Voices(benchmark::State& state) {
    rs::SilentAudioDevice device;
    auto clip = std::make_shared<rs::AudioClip>("b", 2, std::vector<std::int16_t>(88200, 0));
    for (int i = 0; i < 32; ++i) device.Play(clip, true, 1.0f);
    for (auto _ : state) device.Advance(1.0 / 60.0);
}
BENCHMARK(BM_AudioDeviceAdvance32Voices);

}  // namespace
