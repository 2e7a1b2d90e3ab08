/*
 * Builds triangle meshes for basic shapes and offers the operations on them: bounds, merging under
 * a transform, normals and index checks. The shapes come from helpers that append to a mesh: grids
 * for boxes and planes, rows turned around Y for round shapes, and fans for flat polygons and
 * discs. Front faces are counter-clockwise. Grids and polygons get this from the order of their
 * corners, while shapes built from rows and discs need OrientToNormals as their last step.
 */
#include "platform/render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/common.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace rs {
namespace {

constexpr float kPi = 3.14159265359f;

// Flips any triangle whose winding disagrees with its vertex normals, so every generator
// produces counter-clockwise front faces without hand-checking each index order.
void OrientToNormals(MeshData& m) {
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vertex& a = m.vertices[m.indices[t]];
        const Vertex& b = m.vertices[m.indices[t + 1]];
        const Vertex& c = m.vertices[m.indices[t + 2]];
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A negative dot product means the face looks away from its summed normals, and swapping
        // two corners turns it round. A triangle without area gives zero and is left alone.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

// A grid on one face: `place` maps a point of the flat face to a surface position and normal.
void AddGrid(MeshData& m, const std::vector<float>& us, const std::vector<float>& vs,
             const std::function<void(float, float, Vertex&)>& place) {
    // Indices count from the vertices already present, so several faces can be added to one mesh.
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (float v : vs)
        for (float u : us) {
            Vertex vert;
            place(u, v, vert);
            m.vertices.push_back(vert);
        }
    auto nu = static_cast<std::uint32_t>(us.size());
    for (std::uint32_t j = 0; j + 1 < vs.size(); ++j)
        for (std::uint32_t i = 0; i + 1 < nu; ++i) {
            // Here a and b are neighbours in one row, c and d the points above them in the next.
            // With base 4 and two points per row, the quad is 4, 5, 6, 7 and gives triangles 4 5 7
            // and 4 7 6.
            std::uint32_t a = base + j * nu + i, b = a + 1, c = a + nu, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
        }
}

struct Face {
    glm::vec3 n, u, v;
};
// u x v = n for each, so the grid winds counter-clockwise seen from outside.
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// For a unit axis of either sign this picks the matching half extent: axis (0, 0, -1) with half
// (1, 2, 3) gives 3.
float AxisHalf(glm::vec3 axis, glm::vec3 half) { return std::abs(glm::dot(axis, half)); }

void AddFlatPolygon(MeshData& m, const std::vector<glm::vec3>& pts, const std::vector<glm::vec2>& uvs) {
    glm::vec3 n{0.0f};
    // The cross products of successive corners add up to a vector along the polygon's normal,
    // wherever the polygon lies. Its side follows the corner order, so callers list corners
    // counter-clockwise seen from outside. A polygon without area gets an upward normal.
    for (std::size_t i = 0; i < pts.size(); ++i) n += glm::cross(pts[i], pts[(i + 1) % pts.size()]);
    n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (std::size_t i = 0; i < pts.size(); ++i) m.vertices.push_back({pts[i], n, uvs[i]});
    // A fan from the first corner, which needs a convex polygon: four corners give 0 1 2 and 0 2
    // 3.
    for (std::uint32_t i = 1; i + 1 < pts.size(); ++i) m.indices.insert(m.indices.end(), {base, base + i, base + i + 1});
}

// Rows of a surface of revolution around Y, joined into a band: `ring(k)` gives the radius,
// height and normal elevation of row k.
struct Row {
    float radius, y, normalY, normalXZ, v;
};
// Needs segments of at least 1; the shapes below raise it to 3. Each row stores its first point
// again at the end, with u = 1 instead of 0, so the texture does not run backwards across the last
// segment.
void AddRevolution(MeshData& m, const std::vector<Row>& rows, int segments) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Row& r : rows)
        for (int i = 0; i <= segments; ++i) {
            float t = static_cast<float>(i) / segments;
            float a = t * 2 * kPi;
            float c = std::cos(a), s = std::sin(a);
            m.vertices.push_back({{r.radius * c, r.y, r.radius * s}, glm::normalize(glm::vec3(r.normalXZ * c, r.normalY, r.normalXZ * s)), {t, r.v}});
        }
    auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t j = 0; j + 1 < rows.size(); ++j)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            // The first triangle has its edge a-b on row j and the second its edge d-c on row j +
            // 1, so each is dropped when its own row shrinks to a point.
            std::uint32_t a = base + j * stride + i, b = a + 1, c = a + stride, d = c + 1;
            // Skip the zero-area triangles at a pole.
            if (rows[j].radius > 0) m.indices.insert(m.indices.end(), {a, b, c});
            if (rows[j + 1].radius > 0) m.indices.insert(m.indices.end(), {b, d, c});
        }
}

// The disc has its own rim vertices, since their normals point along Y and not outwards as on a
// side wall. The winding is the same for either sign of ny, so the caller must run OrientToNormals
// afterwards.
void AddDisc(MeshData& m, float radius, float y, float ny, int segments) {
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
    for (int i = 0; i <= segments; ++i) {
        float a = static_cast<float>(i) / segments * 2 * kPi;
        float c = std::cos(a), s = std::sin(a);
        m.vertices.push_back({{radius * c, y, radius * s}, {0, ny, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
}

}  // namespace

glm::vec3 MeshData::BoundsMin() const {
    // An empty mesh gives the origin for both bounds, a box without extent.
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 r = vertices[0].position;
    for (const Vertex& v : vertices) r = glm::min(r, v.position);
    return r;
}

glm::vec3 MeshData::BoundsMax() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 r = vertices[0].position;
    for (const Vertex& v : vertices) r = glm::max(r, v.position);
    return r;
}

void MeshData::Append(const MeshData& other, const glm::mat4& m) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // turns normal (1, 1, 0) into (0.5, 1, 0) before it is normalised. The matrix must be
    // invertible for this.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    // A mirroring transform has a negative determinant and reverses the winding, so two corners of
    // each triangle are swapped below to keep front faces in front.
    bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    // `other` must be a different mesh, because pushing into this vector may move the elements
    // being read.
    for (const Vertex& v : other.vertices) {
        glm::vec3 n = nm * v.normal;
        vertices.push_back({glm::vec3(m * glm::vec4(v.position, 1.0f)), glm::length(n) > 0 ? glm::normalize(n) : n, v.uv, v.occlusion});
    }
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        std::uint32_t a = base + other.indices[i], b = base + other.indices[i + 1], c = base + other.indices[i + 2];
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
}

void MeshData::RecalculateNormals() {
    for (Vertex& v : vertices) v.normal = glm::vec3(0.0f);
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        Vertex& a = vertices[indices[t]];
        Vertex& b = vertices[indices[t + 1]];
        Vertex& c = vertices[indices[t + 2]];
        // Left unnormalised, the cross product is twice the triangle's area long, so large
        // triangles weigh more in a shared vertex. Smoothing follows shared indices only: separate
        // vertices at the same position keep a hard edge.
        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n; b.normal += n; c.normal += n;
    }
    // Vertices without a usable sum, such as those no triangle uses, point up.
    for (Vertex& v : vertices) v.normal = glm::length(v.normal) > 0 ? glm::normalize(v.normal) : glm::vec3(0, 1, 0);
}

bool MeshData::Validate() {
    // One or two leftover indices make the result false and are dropped: 7 indices, all in range,
    // leave 6.
    bool ok = indices.size() % 3 == 0;
    std::vector<std::uint32_t> kept;
    kept.reserve(indices.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (indices[t] >= vertices.size() || indices[t + 1] >= vertices.size() || indices[t + 2] >= vertices.size()) {
            ok = false;
            continue;
        }
        kept.insert(kept.end(), {indices[t], indices[t + 1], indices[t + 2]});
    }
    indices = std::move(kept);
    return ok;
}

MeshData MeshData::Box(glm::vec3 size) {
    MeshData m;
    glm::vec3 h = glm::abs(size) * 0.5f;
    for (const Face& f : kFaces) {
        float hu = AxisHalf(f.u, h), hv = AxisHalf(f.v, h), hn = AxisHalf(f.n, h);
        // The grid runs from -1 to 1 and is scaled by the face's half extents. Faces share no
        // vertices, so a box has 24 and its edges stay sharp.
        AddGrid(m, {-1, 1}, {-1, 1}, [&](float a, float b, Vertex& v) {
            v.position = f.n * hn + f.u * (a * hu) + f.v * (b * hv);
            v.normal = f.n;
            v.uv = {a * 0.5f + 0.5f, b * 0.5f + 0.5f};
        });
    }
    return m;
}

MeshData MeshData::RoundedBox(glm::vec3 size, float radius, int segments) {
    glm::vec3 h = glm::abs(size) * 0.5f;
    // The radius cannot exceed half the shortest side: size (2, 1, 4) with radius 0.8 gets 0.5.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    if (radius <= 0.0f) return Box(size);
    segments = std::max(segments, 1);
    glm::vec3 inner = h - glm::vec3(radius);
    // Grid lines spaced by tan so each segment of a rounded edge turns by the same angle.
    auto coords = [&](float half) {
        // With half 1, radius 0.25 and one segment, the lines fall at -1, -0.75, 0.75 and 1. A
        // face covers 45 degrees of a rounded edge and its neighbour the other 45.
        float in = half - radius;
        std::vector<float> c;
        for (int k = segments; k >= 0; --k) c.push_back(-(in + radius * std::tan(k * kPi / 4 / segments)));
        for (int k = 0; k <= segments; ++k) {
            float x = in + radius * std::tan(k * kPi / 4 / segments);
            // When the radius takes up the whole half extent, both inner lines lie at 0, and this
            // test keeps just one of them.
            if (x > c.back() + 1e-6f) c.push_back(x);
        }
        return c;
    };
    MeshData m;
    for (const Face& f : kFaces) {
        float hu = AxisHalf(f.u, h), hv = AxisHalf(f.v, h), hn = AxisHalf(f.n, h);
        AddGrid(m, coords(hu), coords(hv), [&](float a, float b, Vertex& v) {
            glm::vec3 p = f.n * hn + f.u * a + f.v * b;
            // The nearest point of the inner box is the centre of rounding. Moving out from it by
            // the radius leaves the flat middle where it was and bends edges and corners;
            // neighbouring faces meet because they use the same rule.
            glm::vec3 c = glm::clamp(p, -inner, inner);
            glm::vec3 d = p - c;
            glm::vec3 n = glm::length(d) > 1e-7f ? glm::normalize(d) : f.n;
            v.position = c + n * radius;
            v.normal = n;
            // Both half extents are at least the radius, which is above zero here, so the
            // divisions are defined.
            v.uv = {a / hu * 0.5f + 0.5f, b / hv * 0.5f + 0.5f};
        });
    }
    return m;
}

MeshData MeshData::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    radius = std::abs(radius);
    float hh = std::abs(height) * 0.5f;
    MeshData m;
    // The side's normals are horizontal and the discs bring their own rims, so the edge between
    // them stays hard.
    AddRevolution(m, {{radius, hh, 0, 1, 1}, {radius, -hh, 0, 1, 0}}, segments);
    AddDisc(m, radius, hh, 1, segments);
    AddDisc(m, radius, -hh, -1, segments);
    OrientToNormals(m);
    return m;
}

MeshData MeshData::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    radius = std::abs(radius);
    std::vector<Row> rows;
    for (int j = 0; j <= rings; ++j) {
        float phi = static_cast<float>(j) / rings * kPi;
        // In float, the sine of pi is not exactly zero. Forcing it makes the last row a true pole,
        // whose empty triangles AddRevolution can then skip.
        float s = j == rings ? 0.0f : std::sin(phi);
        rows.push_back({radius * s, radius * std::cos(phi), std::cos(phi), s, 1.0f - static_cast<float>(j) / rings});
    }
    MeshData m;
    AddRevolution(m, rows, segments);
    OrientToNormals(m);
    return m;
}

MeshData MeshData::Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    radius = std::abs(radius);
    // The height includes both caps: radius 0.5 and height 2 leave a half section of 0.5. A height
    // below twice the radius gives a full sphere, taller than asked for.
    float half = std::max(0.0f, std::abs(height) * 0.5f - radius);
    float total = 2 * (half + radius);
    std::vector<Row> rows;
    for (int part = 0; part < 2; ++part)
        for (int k = 0; k <= rings; ++k) {
            // With no straight section the two equator rows would coincide.
            if (part == 1 && k == 0 && half <= 0.0f) continue;
            // Part 0 runs from the top pole to the equator and part 1 from there to the bottom
            // pole. The straight side is simply the band between the two equator rows.
            float phi = (part + static_cast<float>(k) / rings) * kPi / 2;
            float s = (part == 1 && k == rings) ? 0.0f : std::sin(phi);
            float y = radius * std::cos(phi) + (part == 0 ? half : -half);
            // The texture's v follows height, from 0 at the bottom to 1 at the top; a capsule of
            // zero size uses 0.5 to avoid dividing by zero.
            rows.push_back({radius * s, y, std::cos(phi), s, total > 0 ? y / total + 0.5f : 0.5f});
        }
    MeshData m;
    AddRevolution(m, rows, segments);
    OrientToNormals(m);
    return m;
}

// The slope falls from the top edge at -Z to the bottom edge at +Z. Normals come from the corner
// order below, so reordering a face's corners can turn it inside out.
MeshData MeshData::Wedge(glm::vec3 size) {
    glm::vec3 h = glm::abs(size) * 0.5f;
    glm::vec3 bl{-h.x, -h.y, h.z}, br{h.x, -h.y, h.z};     // front bottom edge
    glm::vec3 kbl{-h.x, -h.y, -h.z}, kbr{h.x, -h.y, -h.z};  // back bottom
    glm::vec3 ktl{-h.x, h.y, -h.z}, ktr{h.x, h.y, -h.z};    // back top
    MeshData m;
    AddFlatPolygon(m, {bl, br, ktr, ktl}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});   // slope
    AddFlatPolygon(m, {kbr, kbl, ktl, ktr}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}); // back
    AddFlatPolygon(m, {kbl, kbr, br, bl}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});   // bottom
    AddFlatPolygon(m, {kbl, bl, ktl}, {{0, 0}, {1, 0}, {0, 1}});               // left
    AddFlatPolygon(m, {br, kbr, ktr}, {{0, 0}, {1, 0}, {1, 1}});               // right
    return m;
}

MeshData MeshData::Plane(glm::vec2 size, int subdivisions) { return Plane(size, glm::ivec2(subdivisions)); }

MeshData MeshData::Plane(glm::vec2 size, glm::ivec2 subdivisions) {
    subdivisions = glm::max(subdivisions, glm::ivec2(1));
    glm::vec2 h = glm::abs(size) * 0.5f;
    auto steps = [](int n) {
        std::vector<float> c;
        // Two subdivisions give the steps -1, 0 and 1.
        for (int i = 0; i <= n; ++i) c.push_back(-1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(n));
        return c;
    };
    MeshData m;
    AddGrid(m, steps(subdivisions.x), steps(subdivisions.y), [&](float a, float b, Vertex& v) {
        // The grid's second axis runs towards -Z, because +X crossed with -Z is +Y, which makes
        // the upper side the front.
        v.position = {a * h.x, 0.0f, -b * h.y};
        v.normal = {0, 1, 0};
        v.uv = {a * 0.5f + 0.5f, b * 0.5f + 0.5f};
    });
    return m;
}

MeshData MeshData::Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    majorSegments = std::max(majorSegments, 3);
    minorSegments = std::max(minorSegments, 3);
    std::vector<Row> rows;
    for (int j = 0; j <= minorSegments; ++j) {
        float phi = static_cast<float>(j) / minorSegments * 2 * kPi;
        float c = std::cos(phi), s = std::sin(phi);
        // A row's radius is its distance from the Y axis: major 2 and minor 0.5 range from 2.5 on
        // the outside to 1.5 in the hole, where the negative cosine turns the normal towards the
        // axis. The major radius should be the larger, since AddRevolution leaves out triangles
        // based on a row of radius zero or less.
        rows.push_back({majorRadius + minorRadius * c, minorRadius * s, s, c, static_cast<float>(j) / minorSegments});
    }
    MeshData m;
    AddRevolution(m, rows, majorSegments);
    OrientToNormals(m);
    return m;
}

}  // namespace rs
