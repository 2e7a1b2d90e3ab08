/*
 * Collects boxes, quads and triangles into the flat vertex, index and area arrays the bake reads.
 * Each adder appends to all three together, which keeps one area per three indices; NavMeshBuilder
 * refuses input where that does not hold. Vertices are not shared between shapes.
 */
#include "platform/nav/NavMeshInput.h"

#include <array>

namespace rs {

void NavMeshInput::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, NavArea area) {
    // Taken before the pushes, so it is the index of the first new vertex.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
    areas.push_back(area);
}

void NavMeshInput::AddBox(const glm::mat4& world, NavArea area) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks a side of one axis: i = 5 (binary 101) is (+0.5, -0.5, +0.5).
        const glm::vec4 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.0f);
        vertices.push_back(glm::vec3(world * corner));
    }
    // Corner index bits: 1 = +x, 2 = +y, 4 = +z.
    static constexpr std::array<std::uint32_t, 36> kFaces = {
        0, 4, 6, 0, 6, 2,  // -x
        1, 3, 7, 1, 7, 5,  // +x
        0, 1, 5, 0, 5, 4,  // -y
        2, 6, 7, 2, 7, 3,  // +y
        0, 2, 3, 0, 3, 1,  // -z
        4, 5, 7, 4, 7, 6,  // +z
    };
    for (std::uint32_t i : kFaces) indices.push_back(base + i);
    // Six faces of two triangles make 12 tags.
    areas.insert(areas.end(), 12, area);
}

void NavMeshInput::AddBoxTop(const glm::mat4& world, NavArea area) {
    // Faces by their outward local axis, each as four corners (bits: 1 = +x, 2 = +y, 4 = +z).
    struct Face {
        glm::vec3 normal;
        std::array<int, 4> corners;
    };
    static const std::array<Face, 6> kBoxFaces = {{
        {{-1, 0, 0}, {0, 4, 6, 2}},
        {{1, 0, 0}, {1, 3, 7, 5}},
        {{0, -1, 0}, {0, 1, 5, 4}},
        {{0, 1, 0}, {2, 6, 7, 3}},
        {{0, 0, -1}, {0, 2, 3, 1}},
        {{0, 0, 1}, {4, 5, 7, 6}},
    }};
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling, where
    // the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    const Face* top = &kBoxFaces[0];
    // Lower than any cosine, so the first face with a usable normal wins.
    float best = -2.0f;
    for (const Face& f : kBoxFaces) {
        const glm::vec3 n = normalMatrix * f.normal;
        const float len = glm::length(n);
        const float up = len > 0.0f ? n.y / len : -2.0f;
        // Compares world-space up: for a box rolled 90 degrees about z, a side face (+x or -x)
        // becomes the floor. On a tie the earlier face stays.
        if (up > best) {
            best = up;
            top = &f;
        }
    }
    glm::vec3 c[4];
    for (int i = 0; i < 4; ++i) {
        const int bits = top->corners[i];
        c[i] = glm::vec3(world * glm::vec4((bits & 1) ? 0.5f : -0.5f, (bits & 2) ? 0.5f : -0.5f, (bits & 4) ? 0.5f : -0.5f, 1.0f));
    }
    // The corners run around the face, so both triangles share the diagonal c[0]-c[2].
    AddTriangle(c[0], c[1], c[2], area);
    AddTriangle(c[0], c[2], c[3], area);
}

void NavMeshInput::AddBox(const glm::vec3& center, const glm::vec3& halfExtents, NavArea area) {
    glm::mat4 world(1.0f);
    // The cube spans -0.5 to 0.5, so the scale is the full size: half extent 2 gives scale 4 and
    // reaches ±2.
    world[0][0] = halfExtents.x * 2.0f;
    world[1][1] = halfExtents.y * 2.0f;
    world[2][2] = halfExtents.z * 2.0f;
    world[3] = glm::vec4(center, 1.0f);
    AddBox(world, area);
}

void NavMeshInput::AddQuad(float minX, float minZ, float maxX, float maxZ, float y, NavArea area) {
    const glm::vec3 a(minX, y, minZ), b(minX, y, maxZ), c(maxX, y, maxZ), d(maxX, y, minZ);
    AddTriangle(a, b, c, area);
    AddTriangle(a, c, d, area);
}

}  // namespace rs
