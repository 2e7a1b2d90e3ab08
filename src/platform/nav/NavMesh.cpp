/*
 * Owns a Detour mesh built from one tile, plus the query object that answers nearest-point, path
 * and length questions on it. The constructor stores both pointers together, after every setup
 * step has succeeded, so a null pointer means the mesh is empty. Point lookups go through
 * `Nearest`; `FindPath` snaps both ends with `ClosestPoint` first, which also stops it on an empty
 * mesh. `CorridorLength` instead measures a polygon list the caller already has, such as a crowd
 * agent's corridor.
 */
#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <DetourAlloc.h>

#include "platform/engine/Log.h"

namespace rs {
namespace {

constexpr int kMaxQueryNodes = 2048;
constexpr int kMaxPathPolys = 256;
constexpr int kMaxStraightCorners = 64;

const float* Ptr(const glm::vec3& v) { return &v.x; }

}  // namespace

NavMesh::NavMesh() {
    filter_.setIncludeFlags(kNavPolyWalk);
    filter_.setExcludeFlags(0);
}

// Delegating first gives even an empty mesh its filter; each early return leaves both pointers
// null.
NavMesh::NavMesh(unsigned char* tileData, int tileDataSize) : NavMesh() {
    if (!tileData || tileDataSize <= 0) {
        Log::Error("NavMesh: no tile data; the navmesh is empty");
        return;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh) {
        dtFree(tileData);
        Log::Error("NavMesh: out of memory allocating the navmesh");
        return;
    }
    const dtStatus status = mesh->init(tileData, tileDataSize, DT_TILE_FREE_DATA);
    if (dtStatusFailed(status)) {
        // On failure Detour has not taken the data.
        dtFree(tileData);
        dtFreeNavMesh(mesh);
        Log::Error("NavMesh: Detour rejected the tile data (status 0x{:x}); the navmesh is empty", status);
        return;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, kMaxQueryNodes))) {
        // The mesh owns the tile data by now, so freeing the mesh frees the data too; a separate
        // `dtFree` here would free it twice.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        Log::Error("NavMesh: could not set up the navmesh query; the navmesh is empty");
        return;
    }
    mesh_ = mesh;
    query_ = query;
    // The cast picks Detour's public const overload of `getTile`; the non-const one is private.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
    if (tile && tile->header) {
        boundsMin_ = glm::vec3(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]);
        boundsMax_ = glm::vec3(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]);
    }
}

NavMesh::~NavMesh() {
    // Both calls accept null, so an empty mesh needs no check. The query goes first because it
    // refers to the mesh.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

int NavMesh::PolyCount() const {
    if (!mesh_) return 0;
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
    return (tile && tile->header) ? tile->header->polyCount : 0;
}

bool NavMesh::Nearest(const glm::vec3& position, const glm::vec3& halfExtents, dtPolyRef& ref,
                      glm::vec3& point) const {
    ref = 0;
    if (!query_) return false;
    glm::vec3 found(0.0f);
    const dtStatus status = query_->findNearestPoly(Ptr(position), Ptr(halfExtents), &filter_, &ref, &found.x);
    // Detour can succeed with a zero ref when the box holds no polygon, so both are tested. On
    // failure `point` keeps its old value.
    if (dtStatusFailed(status) || ref == 0) return false;
    point = found;
    return true;
}

bool NavMesh::SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& hit) const {
    // The negated comparison also rejects a NaN distance, and one NaN or infinite coordinate makes
    // the whole sum non-finite.
    if (!(maxDistance > 0.0f) || !std::isfinite(position.x + position.y + position.z)) return false;
    dtPolyRef ref = 0;
    glm::vec3 point;
    if (!Nearest(position, glm::vec3(maxDistance), ref, point)) return false;
    // The search box reaches farther at its corners than along its axes: with 5 m, a corner is
    // about 8.66 m away. This trims the result to a sphere, with a little slack for rounding.
    if (glm::distance(point, position) > maxDistance * 1.0001f) return false;
    hit = point;
    return true;
}

bool NavMesh::ClosestPoint(const glm::vec3& position, glm::vec3& hit, dtPolyRef* refOut) const {
    if (!query_ || !std::isfinite(position.x + position.y + position.z)) return false;
    dtPolyRef ref = 0;
    glm::vec3 point;
    // A small box first: almost every request is close to the mesh.
    bool found = Nearest(position, glm::vec3(2.0f, 4.0f, 2.0f), ref, point);
    if (!found) {
        // Per axis, the distance to the farther bound plus 1, so the box spans the whole mesh. For
        // x = 10 and bounds 0 to 4 that is max(10, 6) + 1 = 11, covering -1 to 21.
        const glm::vec3 reach = glm::max(glm::abs(position - boundsMin_), glm::abs(position - boundsMax_)) + 1.0f;
        found = Nearest(position, reach, ref, point);
    }
    if (!found) return false;
    hit = point;
    if (refOut) *refOut = ref;
    return true;
}

NavPathStatus NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const {
    corners.clear();
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start, end;
    if (!ClosestPoint(from, start, &startRef) || !ClosestPoint(to, end, &endRef)) return NavPathStatus::None;

    std::array<dtPolyRef, kMaxPathPolys> polys{};
    int polyCount = 0;
    const dtStatus status =
        query_->findPath(startRef, endRef, Ptr(start), Ptr(end), &filter_, polys.data(), &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return NavPathStatus::None;
    // A route cut off by the polygon buffer need not carry the partial flag, so the last polygon
    // is compared with the goal's as well.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef;
    if (partial) {
        glm::vec3 clamped;
        if (dtStatusSucceed(query_->closestPointOnPoly(polys[polyCount - 1], Ptr(end), &clamped.x, nullptr)))
            end = clamped;
    }

    std::array<float, kMaxStraightCorners * 3> verts{};
    int count = 0;
    query_->findStraightPath(Ptr(start), Ptr(end), polys.data(), polyCount, verts.data(), nullptr, nullptr, &count,
                             kMaxStraightCorners);
    for (int i = 0; i < count; ++i) corners.emplace_back(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
    // Straightening stops at 64 corners; a longer path then gets one direct leg to the end. The
    // distance test avoids a duplicate last corner.
    if (corners.empty() || glm::distance(corners.back(), end) > 1e-3f) corners.push_back(end);
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

float NavMesh::PathLength(const std::vector<glm::vec3>& corners) {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

float NavMesh::CorridorLength(const float* start, const float* end, const dtPolyRef* polys, int polyCount) const {
    const glm::vec3 a(start[0], start[1], start[2]);
    const glm::vec3 b(end[0], end[1], end[2]);
    if (!query_ || polyCount <= 0) return glm::distance(a, b);
    std::array<float, kMaxStraightCorners * 3> verts{};
    int count = 0;
    const dtStatus status =
        query_->findStraightPath(start, end, polys, polyCount, verts.data(), nullptr, nullptr, &count, kMaxStraightCorners);
    if (dtStatusFailed(status) || count == 0) return glm::distance(a, b);
    // Usually zero, since the first corner is normally the start itself.
    float length = glm::distance(a, glm::vec3(verts[0], verts[1], verts[2]));
    for (int i = 1; i < count; ++i)
        length += glm::distance(glm::vec3(verts[(i - 1) * 3], verts[(i - 1) * 3 + 1], verts[(i - 1) * 3 + 2]),
                                glm::vec3(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]));
    // A path longer than the corner buffer: the rest counts as a straight line.
    length += glm::distance(glm::vec3(verts[(count - 1) * 3], verts[(count - 1) * 3 + 1], verts[(count - 1) * 3 + 2]), b);
    return length;
}

}  // namespace rs
