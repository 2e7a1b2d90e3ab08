#pragma once
// The scene's sun: shines along its object's forward axis (-Z). The first enabled light on an
// active object lights the frame; without one the environment's default sun is used.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace rs {

class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.94f, 0.82f};
    float intensity = 1.05f;
    // The square of ground (centre, half-width in metres) whose shadows the sun casts from a
    // shadow map; 0 leaves shadows to blob shadows.
    glm::vec3 shadowCentre{0.0f};
    float shadowRadius = 0.0f;
};

}  // namespace rs
