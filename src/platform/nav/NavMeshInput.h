#pragma once
// Geometry a navmesh is baked from: one triangle soup, each triangle tagged walkable floor or
// obstacle. Obstacles are rasterised as solid, so whatever stands on a floor cuts a hole in it
// (tops of obstacles included — shelves and counters are never walked on).
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace rs {

enum class NavArea : std::uint8_t {
    Obstacle = 0,   // Recast's null area
    Walkable = 63,  // Recast's default walkable area
};

struct NavMeshInput {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle; winding does not matter
    std::vector<NavArea> areas;          // one per triangle

    std::size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }

    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, NavArea area);
    // The unit cube centred on the origin, carried by `world` (position, rotation, scale).
    void AddBox(const glm::mat4& world, NavArea area);
    // Only the face of that box that looks most upward: a floor slab as the agents see it.
    void AddBoxTop(const glm::mat4& world, NavArea area);
    // Axis-aligned box by centre and half size.
    void AddBox(const glm::vec3& center, const glm::vec3& halfExtents, NavArea area);
    // A horizontal rectangle at height y, from (minX, minZ) to (maxX, maxZ).
    void AddQuad(float minX, float minZ, float maxX, float maxZ, float y, NavArea area);
};

}  // namespace rs
