/*
 * Turns waypoints into the list of points that a mover follows or Length adds up. Polyline drops
 * repeated points, then replaces each corner with samples of a curve; everything is computed
 * afresh on each call, so moved children or changed fields show in the next result.
 */
#include "platform/paths/WaypointPath.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"

namespace rs {
std::vector<glm::vec3> WaypointPath::Waypoints() const {
    if (!points.empty()) return points;
    std::vector<glm::vec3> out;
    for (Transform* child : transform().children()) out.push_back(child->position());
    return out;
}

std::vector<glm::vec3> WaypointPath::Polyline() const {
    std::vector<glm::vec3> wp = Waypoints();
    // Repeated waypoints make zero-length legs with no direction.
    wp.erase(std::unique(wp.begin(), wp.end(), [](const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b) < 1e-4f; }),
             wp.end());
    // The closing point is added again below, so a last waypoint equal to the first would double
    // it.
    if (closed && wp.size() > 1 && glm::distance(wp.front(), wp.back()) < 1e-4f) wp.pop_back();
    const int n = static_cast<int>(wp.size());
    std::vector<glm::vec3> out;
    // Two points of an open path have no corner between them to round.
    if (n < 2 || !smooth || cornerRadius <= 0.0f || (!closed && n < 3)) {
        out = wp;
        if (closed && n > 1) out.push_back(wp.front());
        return out;
    }
    const int samples = std::max(1, samplesPerCorner);
    // The second remainder handles negative indices: at(-1) is the last waypoint.
    auto at = [&](int i) { return wp[((i % n) + n) % n]; };
    auto corner = [&](int i) {
        const glm::vec3 prev = at(i - 1), here = at(i), next = at(i + 1);
        const float inLen = glm::distance(prev, here), outLen = glm::distance(here, next);
        // The half-leg cap keeps neighbouring curves from overlapping: with radius 2 and legs of 3
        // and 10, d is 1.5.
        const float d = std::min({cornerRadius, inLen * 0.5f, outLen * 0.5f});
        const glm::vec3 a = here + (prev - here) * (d / inLen);
        const glm::vec3 c = here + (next - here) * (d / outLen);
        out.push_back(a);
        for (int k = 1; k < samples; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(samples);
            // The waypoint is the control point, so the curve bends towards it without reaching
            // it.
            out.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * here + t * t * c);
        }
        out.push_back(c);
    };
    if (closed) {
        for (int i = 0; i < n; ++i) corner(i);
        out.push_back(out.front());
    } else {
        out.push_back(wp.front());
        for (int i = 1; i < n - 1; ++i) corner(i);
        out.push_back(wp.back());
    }
    return out;
}

float WaypointPath::Length() const {
    const std::vector<glm::vec3> line = Polyline();
    float length = 0.0f;
    for (std::size_t i = 1; i < line.size(); ++i) length += glm::distance(line[i - 1], line[i]);
    return length;
}

}  // namespace rs
