#pragma once
// A route through waypoints: world positions, or (when `points` is empty) the world positions
// of the object's children in order. Corners are rounded by a curve tangent to both legs
// (a quadratic Bézier), which stays inside the corner, unlike a spline through the waypoint
// that swings wide of it; the first and last waypoints of an open path are kept exactly (a
// car stops on the pump's mark). A closed path runs from the last waypoint back to the first.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace rs {

class WaypointPath : public Component {
public:
    std::vector<glm::vec3> points;
    bool closed = false;
    bool smooth = true;
    float cornerRadius = 2.0f;  // metres cut off each leg at a corner, at most half the leg
    int samplesPerCorner = 8;

    std::vector<glm::vec3> Waypoints() const;
    // The route as a polyline in world space, first waypoint to last (back to the first
    // when closed).
    std::vector<glm::vec3> Polyline() const;
    float Length() const;
};

}  // namespace rs
