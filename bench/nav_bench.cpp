/*
 * Times two navigation costs on the same small obstacle-filled floor: building the mesh, and
 * advancing a crowd across it by one frame. The crowd benchmark builds its mesh before the timed
 * loop, so the build does not count there. Agents that arrive are sent on at once, which keeps the
 * load from fading as iterations go by.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshBuilder.h"

namespace {

// A 20 m shop floor with two rows of shelves: about the mart's size and clutter.
rs::NavMeshInput ShopFloor() {
    rs::NavMeshInput in;
    in.AddQuad(-10, -10, 10, 10, 0, rs::NavArea::Walkable);
    for (float x : {-6.0f, -2.0f, 2.0f, 6.0f})
        for (float z : {-4.0f, 4.0f}) in.AddBox(glm::vec3(x, 1, z), glm::vec3(0.5f, 1, 3), rs::NavArea::Obstacle);
    return in;
}

void BM_NavMeshBuild(benchmark::State& state) {
    // The input is made once, so the loop times the build alone.
    const rs::NavMeshInput in = ShopFloor();
    for (auto _ : state) benchmark::DoNotOptimize(rs::NavMeshBuilder::Build(in));
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// One frame (1/60 s) of ten agents shuttling between spots across the shelves.
void BM_NavCrowdUpdate10(benchmark::State& state) {
    auto mesh = rs::NavMeshBuilder::Build(ShopFloor());
    rs::NavCrowd crowd(mesh);
    const std::vector<glm::vec3> spots = {{-8, 0, -8}, {8, 0, 8}, {-8, 0, 8}, {8, 0, -8}, {0, 0, 0},
                                          {-4, 0, 0},  {4, 0, 0}, {0, 0, -8}, {0, 0, 8},  {-8, 0, 0}};
    std::vector<int> agents;
    std::vector<std::size_t> next;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        agents.push_back(crowd.AddAgent(spots[i]));
        // Each agent first heads three spots further on, wrapping at the end: agent 8 goes to spot
        // 1.
        next.push_back((i + 3) % spots.size());
        crowd.SetDestination(agents.back(), spots[next.back()]);
    }
    for (auto _ : state) {
        crowd.Update(1.0f / 60.0f);
        for (std::size_t i = 0; i < agents.size(); ++i) {
            benchmark::DoNotOptimize(crowd.RemainingDistance(agents[i]));
            if (crowd.Arrived(agents[i])) {
                next[i] = (next[i] + 1) % spots.size();
                crowd.SetDestination(agents[i], spots[next[i]]);
            }
        }
    }
}
BENCHMARK(BM_NavCrowdUpdate10)->Unit(benchmark::kMicrosecond);

}  // namespace
