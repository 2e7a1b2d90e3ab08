/*
 * Registers the scenes, then hands over to one of three separate measuring modes or to Google
 * Benchmark. Only the first argument picks a mode, and the mode receives the arguments after it.
 */
#include <benchmark/benchmark.h>

#include <string_view>

#include "drawn_frames_support.h"
#include "figures_table_support.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "queue_bench_support.h"
#include "scenes/GameScenes.h"

int main(int argc, char** argv) {
    rs::SceneManager::RegisterPlatformScenes();
    RegisterGameScenes();
    // The drawn-frame figures take their own window and clock, outside Google Benchmark.
    if (argc > 1 && std::string_view(argv[1]) == "--drawn") return RunDrawnFrames(argc - 2, argv + 2);
    if (argc > 1 && std::string_view(argv[1]) == "--queue") return RunQueueBench(argc - 2, argv + 2);
    if (argc > 1 && std::string_view(argv[1]) == "--table") return RunFiguresTable(argc - 2, argv + 2);
    rs::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    // Initialize takes the flags it knows out of argv, so anything left over is unknown and ends
    // the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
