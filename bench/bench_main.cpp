#include <benchmark/benchmark.h>

#include "platform/engine/Log.h"

int main(int argc, char** argv) {
    rs::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
