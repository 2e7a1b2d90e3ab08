#include "frontend/MenuCameraOrbit.h"

#include <cmath>

void MenuCameraOrbit::Update() {
    angle = std::fmod(angle + degreesPerSecond * engine().time().unscaledDeltaTime, 360.0f);
    Place();
}

void MenuCameraOrbit::Place() {
    const float a = glm::radians(angle);
    const glm::vec3 eye = pivot + glm::vec3(std::sin(a) * radius, height, std::cos(a) * radius);
    transform().SetPosition(eye);
    transform().LookAt(pivot);
}
