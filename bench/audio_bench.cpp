#include <benchmark/benchmark.h>

#include <filesystem>

#include "audio/clips/GameClips.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SilentAudioDevice.h"

namespace {

std::vector<rs::ClipRecipe> GameRecipeList() {
    std::vector<rs::ClipRecipe> recipes;
    for (const GameClip& c : GameClips::Table()) recipes.push_back({c.name, c.loop, [&c] { return GameClips::Make(c); }, c.tune != nullptr});
    return recipes;
}

// Every game clip made on the workers as at start-up: arg 0 renders them all, arg 1 reads
// them back from a cache the run before wrote.
void BM_GameClipsReady(benchmark::State& state) {
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / "roadside-bench-clip-cache";
    std::filesystem::remove_all(cache);
    if (state.range(0) == 1) {
        rs::ClipLibrary warm;
        warm.Render(GameRecipeList(), {cache, GameClips::RecipesKey(), 0});
        warm.WaitAll();
    }
    for (auto _ : state) {
        rs::ClipLibrary library;
        library.Render(GameRecipeList(), {state.range(0) == 1 ? cache : std::filesystem::path(), GameClips::RecipesKey(), 0});
        library.WaitAll();
    }
    state.SetLabel(state.range(0) == 1 ? "from the cache" : "rendered");
    std::filesystem::remove_all(cache);
}
BENCHMARK(BM_GameClipsReady)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One clip at a time, to see which recipe costs what.
void BM_GameClipMake(benchmark::State& state) {
    const GameClip& clip = GameClips::Table()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(clip.name);
    for (auto _ : state) benchmark::DoNotOptimize(GameClips::Make(clip));
}
BENCHMARK(BM_GameClipMake)->DenseRange(0, static_cast<int>(GameClips::Table().size()) - 1)->Unit(benchmark::kMillisecond);

// The per-frame cost of keeping 32 voices' clocks.
void BM_AudioDeviceAdvance32Voices(benchmark::State& state) {
    rs::SilentAudioDevice device;
    auto clip = std::make_shared<rs::AudioClip>("b", 2, std::vector<std::int16_t>(88200, 0));
    for (int i = 0; i < 32; ++i) device.Play(clip, true, 1.0f);
    for (auto _ : state) device.Advance(1.0 / 60.0);
}
BENCHMARK(BM_AudioDeviceAdvance32Voices);

}  // namespace
