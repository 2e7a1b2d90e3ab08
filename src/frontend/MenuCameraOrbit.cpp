/*
 * Advances one angle per frame in unscaled time and rebuilds the camera's position and aim from
 * it, so no positional drift builds up.
 */
#include "frontend/MenuCameraOrbit.h"
#include "platform/engine/Engine.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

void MenuCameraOrbit::Update() {
    // Wrapped to stay below 360: 359.9 plus 0.2 becomes 0.1.
    angle = std::fmod(angle + degreesPerSecond * engine().time().unscaledDeltaTime, 360.0f);
    Place();
}

void MenuCameraOrbit::Place() {
    const float a = glm::radians(angle);
    const glm::vec3 eye = pivot + glm::vec3(std::sin(a) * radius, height, std::cos(a) * radius);
    transform().SetPosition(eye);
    transform().LookAt(pivot);
    if (yawOffset != 0.0f)
        transform().SetRotation(glm::angleAxis(glm::radians(yawOffset), glm::vec3(0, 1, 0)) * transform().rotation());
}
