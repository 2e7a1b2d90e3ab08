// CPU-side costs of the renderer: shape generation, sprite painting, text layout and UI batching.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/render/FontCache.h"
#include "scenes/IconGenerator.h"
#include "platform/render/MeshData.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiBatcher.h"

namespace {

void BM_RoundedBoxMesh(benchmark::State& state) {
    // The argument, 2 or 6, goes in as the last parameter of RoundedBox, so the two runs show how
    // the cost grows with it.
    for (auto _ : state) benchmark::DoNotOptimize(rs::MeshData::RoundedBox({1, 1, 1}, 0.1f, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RoundedBoxMesh)->Arg(2)->Arg(6);

void BM_SphereMesh(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(rs::MeshData::Sphere(1, 32, 24));
}
BENCHMARK(BM_SphereMesh);

void BM_CoinIcon(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(IconGenerator::Make(Icon::Coin, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CoinIcon)->Arg(64)->Arg(256);

void BM_TextLayoutParagraph(benchmark::State& state) {
    rs::FontCache fonts;
    // Fetched before the loop, so this lookup is not timed. SkipWithError only marks the run as
    // failed; the return is what keeps the null font from being used.
    rs::Font* f = fonts.Get(28, false);
    if (!f) {
        state.SkipWithError("no font");
        return;
    }
    std::string text = "Fill the tank, take the payment and keep the queue moving before the customers lose their patience.";
    for (auto _ : state) benchmark::DoNotOptimize(rs::TextLayout::Layout(*f, text, {0, 0, 400, 400}, rs::TextAlign::Center, rs::TextVAlign::Middle, true));
}
BENCHMARK(BM_TextLayoutParagraph);

// A busy HUD: 400 panels and icons plus 60 labels, built into batches once per frame.
void BM_UiBatchHud(benchmark::State& state) {
    rs::FontCache fonts;
    rs::UiBatcher ui;
    rs::TextStyle style;
    style.size = 26;
    // Integer division gives the row: 40 columns by 10 rows at a pitch of 40, so the 36-unit
    // squares stay 4 apart. The content is added once, and the timed loop measures Build alone.
    for (int i = 0; i < 400; ++i) ui.AddRect({float(i % 40) * 40, float(i / 40) * 40, 36, 36}, {1, 1, 1, 0.8f}, 6);
    // Six columns by ten rows, with texts from "Coins: 0" to "Coins: 7375", so the label lengths
    // differ.
    for (int i = 0; i < 60; ++i) ui.AddText("Coins: " + std::to_string(i * 125), {float(i % 6) * 300, float(i / 6) * 100, 280, 40}, style);
    // Declared outside the loop so that their storage can be reused from one Build to the next.
    std::vector<rs::UiVertex> vertices;
    std::vector<rs::UiBatch> batches;
    for (auto _ : state) {
        ui.Build(fonts, 1.0f, vertices, batches);
        benchmark::DoNotOptimize(vertices.data());
    }
}
BENCHMARK(BM_UiBatchHud);

}  // namespace
