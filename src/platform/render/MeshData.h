#pragma once
// Triangle meshes on the CPU side, and the procedural shapes the scenes build their props from.
// Every shape is centred on the origin (the plane lies in XZ facing +Y; round shapes stand on the
// Y axis), with outward normals and counter-clockwise front faces.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace rs {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    // Baked ambient occlusion: 1 = open sky, 0 = fully enclosed.
    float occlusion = 1.0f;
};

class MeshData {
public:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    bool Empty() const { return indices.empty(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    // Object-space bounding box; both corners are zero for an empty mesh.
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;

    // Adds `other` transformed by `m` (normals by its inverse transpose).
    void Append(const MeshData& other, const glm::mat4& m = glm::mat4(1.0f));
    // Smooth normals from the triangles, weighted by area.
    void RecalculateNormals();
    // Drops indices that point past the vertex list or leave a partial triangle.
    bool Validate();

    // Sizes are full extents; segment counts below the minimum are raised to it.
    static MeshData Box(glm::vec3 size = glm::vec3(1.0f));
    // Each face turns 45 degrees of every rounded edge in `segments` steps: one step (two facets
    // round an edge, 108 triangles) is enough for a small radius; each step more costs far more.
    static MeshData RoundedBox(glm::vec3 size, float radius, int segments = 1);
    static MeshData Cylinder(float radius, float height, int segments = 24);
    static MeshData Sphere(float radius, int segments = 24, int rings = 16);
    // Total height includes both caps; a height below 2 * radius gives a sphere.
    static MeshData Capsule(float radius, float height, int segments = 24, int rings = 8);
    // A ramp: full height at -Z, sloping to the ground at +Z.
    static MeshData Wedge(glm::vec3 size = glm::vec3(1.0f));
    static MeshData Plane(glm::vec2 size = glm::vec2(1.0f), int subdivisions = 1);
    // Subdivided `subdivisions.x` times along X and `.y` times along Z.
    static MeshData Plane(glm::vec2 size, glm::ivec2 subdivisions);
    // Ring around the Y axis; `majorRadius` to the tube's centre line.
    static MeshData Torus(float majorRadius, float minorRadius, int majorSegments = 32, int minorSegments = 16);
};

}  // namespace rs
