#pragma once
// A baked navigation mesh and the queries game code needs from it. An empty NavMesh (failed
// or empty build) answers every query with "nothing found", so agents on it simply stand.
#include <memory>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/glm.hpp>

namespace rs {

enum class NavPathStatus {
    None,      // an end is off the mesh, or the mesh is empty
    Partial,   // the goal is unreachable; the path ends at the closest reachable point
    Complete,
};

// Polygon flags; Detour's filters only walk polygons whose flags match the include mask.
enum NavPolyFlags : unsigned short {
    kNavPolyWalk = 0x01,
};

class NavMesh {
public:
    NavMesh();  // empty
    // Takes ownership of Detour tile data made by dtCreateNavMeshData (freed on failure too).
    NavMesh(unsigned char* tileData, int tileDataSize);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    bool Empty() const { return mesh_ == nullptr; }
    int PolyCount() const;
    glm::vec3 BoundsMin() const { return boundsMin_; }
    glm::vec3 BoundsMax() const { return boundsMax_; }

    // Nearest point on the mesh no farther than maxDistance from `position`.
    bool SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& hit) const;
    // Nearest point on the mesh at any distance (what a destination off the mesh goes to).
    bool ClosestPoint(const glm::vec3& position, glm::vec3& hit, dtPolyRef* ref = nullptr) const;
    // Straight path (corners, both ends included) from the mesh point nearest `from` to the
    // one nearest `to`.
    NavPathStatus FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const;
    static float PathLength(const std::vector<glm::vec3>& corners);

    // For the crowd and other Detour users.
    dtNavMesh* Detour() const { return mesh_; }
    const dtNavMeshQuery* Query() const { return query_; }
    const dtQueryFilter& Filter() const { return filter_; }

    // Length of the straight path through `polys` from start to end (both on those polys).
    float CorridorLength(const float* start, const float* end, const dtPolyRef* polys, int polyCount) const;

private:
    bool Nearest(const glm::vec3& position, const glm::vec3& halfExtents, dtPolyRef& ref, glm::vec3& point) const;

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
};

}  // namespace rs
