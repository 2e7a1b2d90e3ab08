#pragma once
// Bakes a single-tile ("solo") Detour navmesh from floor and obstacle triangles with Recast.
// Scenes here are small (a shop floor, a forecourt), so one tile rebuilt at scene load is
// simpler than a tiled mesh and fast enough.
#include <memory>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshInput.h"

namespace rs {

struct NavBuildSettings {
    float cellSize = 0.15f;    // horizontal voxel size, metres
    float cellHeight = 0.1f;   // vertical voxel size
    float agentRadius = 0.4f;  // walls and obstacles are kept this far from the polygons
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float regionMinSize = 8.0f;   // cells², islands smaller than this are dropped
    float regionMergeSize = 20.0f;
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6.0f;  // in cells
    float detailSampleMaxError = 1.0f;  // in cell heights
    int maxGridCells = 4096;            // per axis; larger bounds are refused as a scene mistake
};

class NavMeshBuilder {
public:
    // Always returns a mesh; on empty input or a failed build it is empty, with a log line.
    static std::shared_ptr<NavMesh> Build(const NavMeshInput& input, const NavBuildSettings& settings = {});
};

}  // namespace rs
