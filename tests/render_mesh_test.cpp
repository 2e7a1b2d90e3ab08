// The procedural shapes: closed, outward-facing, the right size and volume, and sane for bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include <glm/geometric.hpp>

#include "platform/render/MeshData.h"

namespace rs {
namespace {

// Judges generated meshes by measured geometry instead of by vertex lists. SignedVolume and
// UnmatchedEdges each reduce an index buffer to one number, and Shapes pairs meshes with the
// volume and extents that formulas predict. Closed shapes go through both helpers and then have
// bounds, normals and winding checked. Planes are open surfaces, so they are tested by area and
// direction instead. The last test covers merging meshes and discarding bad indices.
constexpr double kPi = 3.14159265358979;

// Adds up the signed tetrahedra spanned by the origin and each triangle. Faces wound
// counter-clockwise seen from outside give a positive total, and an inside-out mesh gives a
// negative one. For a closed mesh the result does not depend on where the origin lies.
double SignedVolume(const MeshData& m) {
    double v = 0;
    // Written as t + 2 < size because size() - 2 would wrap to a huge value on an empty mesh.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        glm::dvec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                   c = m.vertices[m.indices[t + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Every edge, matched by position, must be used once in each direction: no cracks between
// faces and no triangle wound against its neighbours.
int UnmatchedEdges(const MeshData& m) {
    // Rounds to steps of 0.0001, so vertices duplicated at one place for separate normals share a
    // key. Going through an integer also gives -0.0 and 0.0 the same text.
    auto key = [](glm::vec3 p) {
        auto q = [](float f) { return static_cast<long long>(std::llround(f * 1e4)); };
        return std::to_string(q(p.x)) + "," + std::to_string(q(p.y)) + "," + std::to_string(q(p.z));
    };
    std::map<std::pair<std::string, std::string>, int> edges;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            std::string a = key(m.vertices[m.indices[t + e]].position);
            std::string b = key(m.vertices[m.indices[t + (e + 1) % 3]].position);
            // An edge whose two ends round to the same point has no direction to match.
            if (a == b) continue;
            edges[{a, b}] += 1;
        }
    int bad = 0;
    for (const auto& [e, n] : edges) {
        // A border edge has no reverse entry. A lone quad of two triangles would score 4: its
        // diagonal pairs up and its four sides do not.
        auto back = edges.find({e.second, e.first});
        if (n != 1 || back == edges.end() || back->second != 1) ++bad;
    }
    return bad;
}

// One mesh with its expected measurements. A negative tolerance turns the volume comparison off,
// leaving only the check that the volume is positive.
struct ShapeCase {
    std::string name;
    MeshData mesh;
    double volume;
    double tolerance;  // relative
    glm::vec3 half;    // expected bounds: -half .. +half
    bool checkBounds = true;
};

// A rounded box of size 2 and radius 0.5 splits into a core of 1, six slabs totalling 3, twelve
// quarter cylinders making three full ones, and eight corners making one sphere. Tolerances are
// wider for coarse shapes, where flat facets stand in for curves.
std::vector<ShapeCase> Shapes() {
    double r = 0.5;
    return {
        {"box", MeshData::Box({1, 2, 3}), 6.0, 1e-6, {0.5f, 1, 1.5f}},
        {"box with negative size", MeshData::Box({-1, -1, -1}), 1.0, 1e-6, {0.5f, 0.5f, 0.5f}},
        {"rounded box", MeshData::RoundedBox({2, 2, 2}, 0.5f, 4), 1 + 3 + 3 * kPi * r * r + 4.0 / 3 * kPi * r * r * r, 0.02, {1, 1, 1}},
        {"rounded box, radius past half", MeshData::RoundedBox({1, 1, 1}, 5.0f, 6), 4.0 / 3 * kPi * 0.125, 0.03, {0.5f, 0.5f, 0.5f}},
        // Two facets round each edge: the cheapest rounding still closes at the seams.
        {"rounded box, one segment", MeshData::RoundedBox({2, 2, 2}, 0.5f, 1), 1 + 3 + 3 * kPi * r * r + 4.0 / 3 * kPi * r * r * r, 0.06, {1, 1, 1}},
        {"rounded box, one segment, radius past half", MeshData::RoundedBox({1, 1, 1}, 5.0f, 1), 4.0 / 3 * kPi * 0.125, 0.3, {0.5f, 0.5f, 0.5f}},
        {"cylinder", MeshData::Cylinder(0.5f, 2, 48), kPi * 0.25 * 2, 0.01, {0.5f, 1, 0.5f}},
        {"sphere", MeshData::Sphere(1, 48, 32), 4.0 / 3 * kPi, 0.02, {1, 1, 1}},
        {"sphere with too few segments", MeshData::Sphere(1, 0, 0), 0.0, -1, {1, 1, 1}, false},
        {"capsule", MeshData::Capsule(0.5f, 3, 48, 16), kPi * 0.25 * 2 + 4.0 / 3 * kPi * 0.125, 0.02, {0.5f, 1.5f, 0.5f}},
        {"capsule shorter than its caps", MeshData::Capsule(0.5f, 0.2f, 32, 12), 4.0 / 3 * kPi * 0.125, 0.03, {0.5f, 0.5f, 0.5f}},
        {"wedge", MeshData::Wedge({2, 1, 2}), 2.0, 1e-6, {1, 0.5f, 1}},
        {"torus", MeshData::Torus(1, 0.25f, 64, 32), 2 * kPi * kPi * 1 * 0.0625, 0.02, {1.25f, 0.25f, 1.25f}},
    };
}

TEST(RenderMesh, ClosedShapesAreWatertightOutwardAndSized) {
    // The reference is not const because Validate can change the mesh.
    for (ShapeCase& c : Shapes()) {
        SCOPED_TRACE(c.name);
        MeshData& m = c.mesh;
        // An empty mesh has no unmatched edges, so the edge check alone would accept it.
        ASSERT_FALSE(m.Empty());
        EXPECT_TRUE(m.Validate());
        EXPECT_EQ(UnmatchedEdges(m), 0);
        double v = SignedVolume(m);
        EXPECT_GT(v, 0.0) << "faces point outward";
        if (c.tolerance >= 0) {
            EXPECT_NEAR(v, c.volume, c.volume * c.tolerance + 1e-9);
        }
        for (int i = 0; i < 3 && c.checkBounds; ++i) {
            EXPECT_NEAR(m.BoundsMax()[i], c.half[i], 1e-4);
            EXPECT_NEAR(m.BoundsMin()[i], -c.half[i], 1e-4);
        }
        int against = 0;
        for (const Vertex& vert : m.vertices) EXPECT_NEAR(glm::length(vert.normal), 1.0f, 1e-3f);
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &d = m.vertices[m.indices[t + 2]];
            glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            // Triangles with almost no area are left out, as their cross product gives no
            // dependable direction.
            if (glm::length(face) > 1e-9f && glm::dot(face, a.normal + b.normal + d.normal) <= 0) ++against;
        }
        EXPECT_EQ(against, 0) << "winding agrees with the normals";
    }
}

TEST(RenderMesh, PlaneFacesUpWithItsArea) {
    // Each grid cell is two triangles: 3 * 3 * 2 = 18 and 4 * 1 * 2 = 8. Counts below one act as
    // one, leaving 2.
    const struct {
        const char* name;
        MeshData plane;
        std::size_t triangles;
    } cases[] = {
        {"square grid", MeshData::Plane({4, 2}, 3), 18},
        {"grid of its own count each way", MeshData::Plane({4, 2}, glm::ivec2(4, 1)), 8},
        {"counts below one", MeshData::Plane({4, 2}, glm::ivec2(0, -2)), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData& p = c.plane;
        double area = 0;
        for (std::size_t t = 0; t + 2 < p.indices.size(); t += 3) {
            glm::vec3 a = p.vertices[p.indices[t]].position, b = p.vertices[p.indices[t + 1]].position,
                      d = p.vertices[p.indices[t + 2]].position;
            glm::vec3 n = glm::cross(b - a, d - a);
            EXPECT_GT(n.y, 0.0f);
            area += glm::length(n) / 2;
        }
        EXPECT_NEAR(area, 8.0, 1e-4);
        EXPECT_EQ(p.TriangleCount(), c.triangles);
        EXPECT_NEAR(p.BoundsMax().x, 2.0f, 1e-6f);
        EXPECT_NEAR(p.BoundsMax().z, 1.0f, 1e-6f);
    }
}

TEST(RenderMesh, AppendTransformsAndValidateDropsBadIndices) {
    MeshData m;
    glm::mat4 mirror(1.0f);
    // Negating x reverses the winding of every triangle. Unless Append turns them back, the two
    // unit boxes would sum to 1 - 1 = 0 instead of 2.
    mirror[0][0] = -1.0f;
    mirror[3] = glm::vec4(5, 0, 0, 1);
    m.Append(MeshData::Box(), glm::mat4(1.0f));
    m.Append(MeshData::Box(), mirror);
    EXPECT_NEAR(SignedVolume(m), 2.0, 1e-6) << "a mirrored copy stays outward-facing";
    EXPECT_NEAR(m.BoundsMax().x, 5.5f, 1e-6f);

    m.indices.push_back(0);
    // No vertex has this index, so the whole triple 0, 99999, 1 has to go.
    m.indices.push_back(99999);
    m.indices.push_back(1);
    m.indices.push_back(2);  // and a dangling partial triangle
    EXPECT_FALSE(m.Validate());
    // Two boxes of 12 triangles keep their 2 * 36 indices.
    EXPECT_EQ(m.indices.size(), 72u);
}

}  // namespace
}  // namespace rs
