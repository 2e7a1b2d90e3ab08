/*
 * Turns a triangle soup into Detour tile data by running Recast's stages in order: voxelise,
 * filter, erode, split into regions, trace contours, build polygons and add height detail. Each
 * stage consumes the result of the one before, held in RecastData so that every early return frees
 * it. Bad input, bad settings or a failed stage ends in Fail, and a scene with nothing to walk on
 * gives a warning; both return an empty mesh rather than null, so callers can use the result
 * without a null check.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "platform/engine/Log.h"

namespace rs {
namespace {

// Routes Recast's own error lines into our log.
class RecastLogContext : public rcContext {
public:
    RecastLogContext() : rcContext(true) {}

protected:
    // Only errors and warnings are passed on; progress messages are dropped.
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category == RC_LOG_ERROR) Log::Error("NavMeshBuilder: Recast: {}", msg);
        else if (category == RC_LOG_WARNING) Log::Warning("NavMeshBuilder: Recast: {}", msg);
    }
};

// Owns the intermediate Recast objects of one build. The free functions accept null, so the
// destructor works whichever stage the build stopped at.
struct RecastData {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastData() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

std::shared_ptr<NavMesh> Fail(const char* step) {
    Log::Error("NavMeshBuilder: {} failed; the navmesh is empty and agents will stand still", step);
    return std::make_shared<NavMesh>();
}

// Later code, Recast included, follows the indices through raw pointers without checking them, so
// everything is verified here. Empty input passes and is caught by the walkable check in Build.
bool ValidInput(const NavMeshInput& in) {
    if (in.indices.size() % 3 != 0) {
        Log::Error("NavMeshBuilder: {} indices is not a whole number of triangles", in.indices.size());
        return false;
    }
    if (in.areas.size() != in.TriangleCount()) {
        Log::Error("NavMeshBuilder: {} area tags for {} triangles", in.areas.size(), in.TriangleCount());
        return false;
    }
    for (std::uint32_t i : in.indices) {
        if (i >= in.vertices.size()) {
            Log::Error("NavMeshBuilder: index {} is past the {} vertices", i, in.vertices.size());
            return false;
        }
    }
    // A NaN or infinite coordinate would spoil the bounds and with them the grid size.
    for (const glm::vec3& v : in.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            Log::Error("NavMeshBuilder: a vertex is not a finite number");
            return false;
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<NavMesh> NavMeshBuilder::Build(const NavMeshInput& input, const NavBuildSettings& s) {
    if (!ValidInput(input)) return Fail("input check");
    bool anyWalkable = false;
    // Obstacles alone cannot yield polygons, so the bake is skipped. Past this check there is at
    // least one triangle with valid indices, hence at least one vertex for &input.vertices[0].
    for (NavArea a : input.areas) anyWalkable |= (a != NavArea::Obstacle);
    if (!anyWalkable) {
        Log::Warning("NavMeshBuilder: no walkable triangles; the navmesh is empty");
        return std::make_shared<NavMesh>();
    }
    // Written as !(x > 0) so that NaN is refused too; the cell sizes are divisors further down.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) || s.agentRadius < 0.0f ||
        s.agentMaxClimb < 0.0f) {
        Log::Error("NavMeshBuilder: settings need positive cell sizes and agent height");
        return Fail("settings check");
    }

    const int nverts = static_cast<int>(input.vertices.size());
    const int ntris = static_cast<int>(input.TriangleCount());
    const float* verts = &input.vertices[0].x;
    // Recast reads the vertices as a flat float array, which works only if glm::vec3 has no
    // padding.
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
    // Recast takes signed int indices, hence the copy.
    std::vector<int> tris(input.indices.begin(), input.indices.end());

    // Areas as Recast wants them; steep "floor" triangles (the sides of a slab) are not floor.
    const float minUp = std::cos(glm::radians(s.agentMaxSlope));
    std::vector<unsigned char> areas(ntris);
    for (int t = 0; t < ntris; ++t) {
        // NavArea values are Recast area ids, so the cast is the whole conversion.
        areas[t] = static_cast<unsigned char>(input.areas[t]);
        if (areas[t] == RC_NULL_AREA) continue;
        const glm::vec3& a = input.vertices[tris[t * 3]];
        const glm::vec3& b = input.vertices[tris[t * 3 + 1]];
        const glm::vec3& c = input.vertices[tris[t * 3 + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // A zero-area triangle has no normal; testing len first also avoids dividing by zero.
        // abs() makes winding irrelevant. With a 45 degree limit minUp is about 0.707, so a wall
        // (n.y = 0) becomes null area, yet it is still rasterised and stays solid.
        if (len <= 0.0f || std::abs(n.y) / len < minUp) areas[t] = RC_NULL_AREA;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Metres become whole cells, rounded to the cautious side: height and radius up, climb down.
    // With the defaults, 1.8 / 0.1 gives 18 cells of headroom, 0.4 / 0.1 gives 4 cells of climb,
    // and 0.4 / 0.15 = 2.67 gives a radius of 3 cells, or 0.45 m.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = static_cast<int>(s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize);
    // Detour cannot store polygons with more vertices than this.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Sampling closer than about one cell gains nothing, and 0 turns interior sampling off. The
    // default of 6 cells becomes 0.9 m.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    // Recast puts a surface at the top of the voxel it falls in, up to a cell above the floor.
    // Aligning the grid so the lowest floor sits just under a voxel top puts agents on that
    // floor instead of hovering over it.
    float lowestFloor = cfg.bmax[1];
    // Uses the tags left after the slope test, so obstacles and steep sides do not count as floor.
    for (int t = 0; t < ntris; ++t)
        if (areas[t] != RC_NULL_AREA)
            for (int k = 0; k < 3; ++k) lowestFloor = std::min(lowestFloor, input.vertices[tris[t * 3 + k]].y);
    // Rounding up to whole cells means the new bottom is never above the old one, so no geometry
    // is cut off. Example: floor at 0, bottom at -0.25, ch 0.1 gives 3 cells and a new bottom of
    // -0.399. The floor then lies 3.99 cells up, 0.001 below the voxel top at 4.
    const float cellsBelow = std::ceil((lowestFloor - cfg.bmin[1]) / cfg.ch);
    cfg.bmin[1] = lowestFloor - cfg.ch * (0.99f + cellsBelow);
    // Headroom above the highest floor, so obstacle tops and agents' height fit in the grid.
    cfg.bmax[1] += s.agentHeight;
    // Must follow the changes to bmin and bmax, as the grid size is derived from them.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The limit bounds memory and bake time: at 0.15 m cells, 4096 cells are about 614 m a side.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > s.maxGridCells || cfg.height > s.maxGridCells) {
        Log::Error("NavMeshBuilder: a {}x{} cell grid is out of range (at most {} a side)", cfg.width, cfg.height,
                   s.maxGridCells);
        return Fail("grid sizing");
    }

    RecastLogContext ctx;
    RecastData rd;
    rd.solid = rcAllocHeightfield();
    if (!rd.solid || !rcCreateHeightfield(&ctx, *rd.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("heightfield creation");
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *rd.solid, cfg.walkableClimb))
        return Fail("rasterisation");

    // Order matters: the first filter can turn spans walkable again, so the ledge and headroom
    // filters have to judge its result. All three edit the solid heightfield and must finish
    // before the compact one is built from it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *rd.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rd.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *rd.solid);

    rd.compact = rcAllocCompactHeightfield();
    if (!rd.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rd.solid, *rd.compact))
        return Fail("compact heightfield");
    // The compact form replaces the voxels, so their memory is released early. The pointer is
    // cleared because ~RecastData would otherwise free it twice.
    rcFreeHeightField(rd.solid);
    rd.solid = nullptr;
    // Shrinks the floor by the radius, so an agent's centre can stand anywhere on the polygons
    // without its body entering a wall.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *rd.compact)) return Fail("erosion by the agent radius");
    // rcBuildRegions grows its regions from this distance field, so it has to exist first.
    if (!rcBuildDistanceField(&ctx, *rd.compact)) return Fail("distance field");
    // The border size is 0 because a single tile has no neighbours to overlap.
    if (!rcBuildRegions(&ctx, *rd.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail("regions");

    rd.contours = rcAllocContourSet();
    if (!rd.contours || !rcBuildContours(&ctx, *rd.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *rd.contours))
        return Fail("contours");
    // A normal outcome when, say, every passage is narrower than the agent, so it warns instead of
    // failing.
    if (rd.contours->nconts == 0) {
        Log::Warning("NavMeshBuilder: nothing walkable is left after the agent radius; the navmesh is empty");
        return std::make_shared<NavMesh>();
    }
    rd.polys = rcAllocPolyMesh();
    if (!rd.polys || !rcBuildPolyMesh(&ctx, *rd.contours, cfg.maxVertsPerPoly, *rd.polys)) return Fail("polygons");
    rd.detail = rcAllocPolyMeshDetail();
    if (!rd.detail || !rcBuildPolyMeshDetail(&ctx, *rd.polys, *rd.compact, cfg.detailSampleDist,
                                             cfg.detailSampleMaxError, *rd.detail))
        return Fail("detail mesh");
    if (rd.polys->npolys == 0) {
        Log::Warning("NavMeshBuilder: no walkable polygons; the navmesh is empty");
        return std::make_shared<NavMesh>();
    }
    // Polygons refer to vertices by 16-bit index, and 0xffff is reserved to mean "none".
    if (rd.polys->nverts >= 0xffff) {
        Log::Error("NavMeshBuilder: {} vertices exceed one Detour tile", rd.polys->nverts);
        return Fail("tile size check");
    }

    // Detour's filters walk only polygons with a matching flag; polygons left at 0 never are.
    for (int i = 0; i < rd.polys->npolys; ++i)
        rd.polys->flags[i] = (rd.polys->areas[i] != RC_NULL_AREA) ? kNavPolyWalk : 0;

    dtNavMeshCreateParams params{};
    // Vertices are stored in cells relative to bmin, which is why cs, ch and the polygon mesh's
    // own bounds are passed along further down.
    params.verts = rd.polys->verts;
    params.vertCount = rd.polys->nverts;
    params.polys = rd.polys->polys;
    params.polyAreas = rd.polys->areas;
    params.polyFlags = rd.polys->flags;
    params.polyCount = rd.polys->npolys;
    params.nvp = rd.polys->nvp;
    params.detailMeshes = rd.detail->meshes;
    params.detailVerts = rd.detail->verts;
    params.detailVertsCount = rd.detail->nverts;
    params.detailTris = rd.detail->tris;
    params.detailTriCount = rd.detail->ntris;
    // These three are in metres, unlike their namesakes in cfg, which count cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, rd.polys->bmin);
    rcVcopy(params.bmax, rd.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding volume tree speeds up finding polygons near a point.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail("Detour tile data");
    auto mesh = std::make_shared<NavMesh>(data, dataSize);
    if (mesh->Empty()) return mesh;
    Log::Info("NavMeshBuilder: {} polygons from {} triangles ({}x{} cells)", mesh->PolyCount(), ntris, cfg.width,
              cfg.height);
    return mesh;
}

}  // namespace rs
