/*
 * Darkens a mesh's per-vertex occlusion in place. Bake casts one shared set of directions from
 * each vertex against a list of world boxes, while GroundContact applies a factor that depends
 * only on height. Both multiply into the value already stored, so their order does not matter, but
 * running either one twice darkens twice. BoundsOf produces the kind of box that Bake takes.
 */
#include "platform/render/AmbientOcclusion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace rs {
namespace {

// Slab test: distance along `dir` to the box, or a negative value when the ray misses it.
float RayBox(glm::vec3 o, glm::vec3 dir, const OcclusionBox& b) {
    // Starting at 0 rejects boxes behind the origin and makes an origin inside a box return 0,
    // which Bake counts as a full block.
    float t0 = 0.0f, t1 = 1e30f;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(dir[a]) < 1e-8f) {
            // A ray parallel to these two faces can't be divided by its direction; it misses only
            // if it starts outside the slab.
            if (o[a] < b.min[a] || o[a] > b.max[a]) return -1.0f;
            continue;
        }
        float inv = 1.0f / dir[a];
        float n = (b.min[a] - o[a]) * inv, f = (b.max[a] - o[a]) * inv;
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n);
        t1 = std::min(t1, f);
        if (t0 > t1) return -1.0f;
    }
    return t0;
}

// Evenly spread directions over the +z hemisphere, cosine weighted (a Fibonacci spiral).
std::vector<glm::vec3> Hemisphere(int n) {
    std::vector<glm::vec3> d;
    const float golden = 2.39996323f;
    for (int i = 0; i < n; ++i) {
        // The square root gives each sample an equal area of the disc, and lifting the disc onto
        // the sphere makes that cosine weighted.
        float r = std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(n));
        float a = golden * static_cast<float>(i);
        d.push_back({r * std::cos(a), r * std::sin(a), std::sqrt(std::max(0.0f, 1.0f - r * r))});
    }
    return d;
}

}  // namespace

void AmbientOcclusion::Bake(MeshData& mesh, const glm::mat4& toWorld, const std::vector<OcclusionBox>& boxes, float reach,
                            float strength, int rays) {
    if (boxes.empty() || mesh.vertices.empty()) return;
    const std::vector<glm::vec3> dirs = Hemisphere(std::max(rays, 4));
    // The inverse transpose keeps normals perpendicular under uneven scale, but not unit length,
    // hence the division below.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toWorld)));
    for (Vertex& v : mesh.vertices) {
        const glm::vec3 p = glm::vec3(toWorld * glm::vec4(v.position, 1.0f));
        glm::vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        // Written as a negation so a NaN length is skipped too; such a vertex keeps its occlusion.
        if (!(len > 1e-6f)) continue;
        n /= len;
        // The second axis takes over when the normal is nearly vertical, where the first cross
        // product would shrink toward zero.
        const glm::vec3 t = glm::normalize(std::abs(n.y) < 0.9f ? glm::cross(n, glm::vec3(0, 1, 0)) : glm::cross(n, glm::vec3(1, 0, 0)));
        const glm::vec3 b = glm::cross(n, t);
        // Lifted off the surface so that a box face the vertex lies on is not hit at once.
        const glm::vec3 origin = p + n * 0.02f;
        float blocked = 0.0f;
        for (const glm::vec3& d : dirs) {
            const glm::vec3 dir = t * d.x + b * d.y + n * d.z;
            float nearest = reach;
            for (const OcclusionBox& box : boxes) {
                float hit = RayBox(origin, dir, box);
                if (hit >= 0.0f && hit < nearest) nearest = hit;
            }
            // Near blockers count fully, far ones fade, so a roof far overhead is a soft shade.
            if (nearest < reach) blocked += 1.0f - nearest / reach * 0.5f;
        }
        // With strength 0.7 and 12 of 24 rays blocked at half the reach, each adds 0.75, so open
        // is 1 - 0.7 * 9 / 24 = 0.7375.
        const float open = 1.0f - strength * blocked / static_cast<float>(dirs.size());
        v.occlusion *= std::clamp(open, 1.0f - strength, 1.0f);
    }
}

void AmbientOcclusion::GroundContact(MeshData& mesh, const glm::mat4& toWorld, float groundY, float height, float strength) {
    if (!(height > 0.0f)) return;
    for (Vertex& v : mesh.vertices) {
        const float y = (toWorld * glm::vec4(v.position, 1.0f)).y - groundY;
        const float k = std::clamp(y / height, 0.0f, 1.0f);
        // Squared falloff: halfway up, strength 0.45 gives 1 - 0.45 * 0.25 = 0.8875. Vertices
        // below the ground have k = 0 and darken fully.
        v.occlusion *= 1.0f - strength * (1.0f - k) * (1.0f - k);
    }
}

OcclusionBox AmbientOcclusion::BoundsOf(const MeshData& mesh, const glm::mat4& toWorld) {
    // Starts inside out so the first corner replaces both ends. All eight corners are needed
    // because a rotation can make any of them the extreme.
    OcclusionBox box{glm::vec3(1e30f), glm::vec3(-1e30f)};
    const glm::vec3 lo = mesh.BoundsMin(), hi = mesh.BoundsMax();
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const glm::vec3 w = glm::vec3(toWorld * glm::vec4(c, 1.0f));
        box.min = glm::min(box.min, w);
        box.max = glm::max(box.max, w);
    }
    return box;
}

}  // namespace rs
