// Latency of the preference store's sets and gets on a store shaped like a real save (a few
// dozen keys and the washing record). Each operation is timed on its own, so the counters give
// the median and the 99th percentile in microseconds, not only the mean.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/prefs/PreferenceStore.h"

namespace {

// Owns a temporary folder with a filled store in it. Each benchmark creates its own, so no run
// sees values left by another.
class BenchStore {
public:
    BenchStore() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "roadside-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
        store.Open(dir_ / "prefs.sqlite");
        for (int i = 0; i < 40; ++i) store.SetInt("QuantityOf" + std::to_string(i), i);
        store.SetInt("TotalCoins", 500);
        store.SetFloat("TotalFuel", 30.0f);
        store.SetString("GameData", GameData());
        // Flushed here so that the setup writes are not left for the first timed operation to pay
        // for.
        store.Flush();
    }
    ~BenchStore() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static std::string GameData() {
        std::string json = R"({"levelCompletedMode1":3,"PlayerSelected":2,"levelCompleted":7,"Coins":120)";
        // Odd cars are true and even ones false, which gives the record 24 flags of realistic text
        // length.
        for (int i = 0; i < 24; ++i) json += ",\"unlockedCar" + std::to_string(i) + "\":" + (i % 2 ? "true" : "false");
        return json + R"(,"name":"GameData","hideFlags":0})";
    }

    rs::PreferenceStore store;

private:
    std::filesystem::path dir_;
};

// Runs `op` once per iteration with a rising index, which lets setters write a new value each
// time. Only the call lies between the two clock readings; storing the sample does not count.
template <class Op>
void Timed(benchmark::State& state, Op op) {
    std::vector<double> us;
    us.reserve(1 << 16);
    std::int64_t i = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        op(i++);
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        // Takes effect only for benchmarks registered with UseManualTime, as those at the end are.
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
    }
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    // With 300 samples the index is 297, the third largest value. The bound keeps the index inside
    // the list.
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    // The WAL's automatic checkpoints (every 1000 pages) land above the 99th percentile.
    state.counters["max_us"] = us.back();
}

void BM_PrefsSetInt(benchmark::State& state) {
    BenchStore b;
    Timed(state, [&](std::int64_t i) { b.store.SetInt("TotalCoins", static_cast<std::int32_t>(i)); });
}

void BM_PrefsSetFloat(benchmark::State& state) {
    BenchStore b;
    Timed(state, [&](std::int64_t i) { b.store.SetFloat("TotalFuel", static_cast<float>(i) * 0.5f); });
}

void BM_PrefsSetString(benchmark::State& state) {
    BenchStore b;
    std::string json = BenchStore::GameData();
    Timed(state, [&](std::int64_t i) {
        // The last character is the closing brace and the one before it is the digit of hideFlags,
        // so the text stays valid JSON of the same length while the digit cycles from 0 to 9.
        json[json.size() - 2] = static_cast<char>('0' + i % 10);  // an unchanged record costs less
        b.store.SetString("GameData", json);
    });
}

void BM_PrefsGetInt(benchmark::State& state) {
    BenchStore b;
    Timed(state, [&](std::int64_t) { benchmark::DoNotOptimize(b.store.GetInt("TotalCoins")); });
}

void BM_PrefsGetFloat(benchmark::State& state) {
    BenchStore b;
    Timed(state, [&](std::int64_t) { benchmark::DoNotOptimize(b.store.GetFloat("TotalFuel")); });
}

void BM_PrefsGetString(benchmark::State& state) {
    BenchStore b;
    Timed(state, [&](std::int64_t) { benchmark::DoNotOptimize(b.store.GetString("GameData")); });
}

void BM_PrefsGetAbsent(benchmark::State& state) {
    BenchStore b;
    // The constructor never sets this key, so the lookup takes the path for a missing value.
    Timed(state, [&](std::int64_t) { benchmark::DoNotOptimize(b.store.GetInt("Rated")); });
}

// SaveData's cost: one record write and the checkpoint that syncs it.
void BM_PrefsSetStringAndFlush(benchmark::State& state) {
    BenchStore b;
    std::string json = BenchStore::GameData();
    // Write and flush share one timed span, so the percentiles describe the pair.
    Timed(state, [&](std::int64_t i) {
        json[json.size() - 2] = static_cast<char>('0' + i % 10);
        b.store.SetString("GameData", json);
        b.store.Flush();
    });
}

}  // namespace

BENCHMARK(BM_PrefsSetInt)->UseManualTime();
BENCHMARK(BM_PrefsSetFloat)->UseManualTime();
BENCHMARK(BM_PrefsSetString)->UseManualTime();
BENCHMARK(BM_PrefsGetInt)->UseManualTime();
BENCHMARK(BM_PrefsGetFloat)->UseManualTime();
BENCHMARK(BM_PrefsGetString)->UseManualTime();
BENCHMARK(BM_PrefsGetAbsent)->UseManualTime();
// The fixed count bounds the number of syncs; without it the library would pick the count itself.
// It also fixes the sample size behind the percentiles at 300.
BENCHMARK(BM_PrefsSetStringAndFlush)->UseManualTime()->Iterations(300);
