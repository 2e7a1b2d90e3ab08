#pragma once
#include "platform/nav/NavMeshInput.h"

namespace rs::test {

// A 12 m square floor with a 1 m thick, 6 m long wall across its middle (along z), leaving
// a passage of about 2 m at each end of the wall once the agent radius is taken off.
inline NavMeshInput FloorWithWall() {
    NavMeshInput in;
    in.AddQuad(-6.0f, -6.0f, 6.0f, 6.0f, 0.0f, NavArea::Walkable);
    in.AddBox(glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.5f, 0.5f, 3.0f), NavArea::Obstacle);
    return in;
}

inline bool InsideWall(const glm::vec3& p, float margin = 0.0f) {
    return std::abs(p.x) < 0.5f + margin && std::abs(p.z) < 3.0f + margin;
}

}  // namespace rs::test
