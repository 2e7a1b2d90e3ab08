#include "controls/CamMovement.h"
#include "platform/engine/Engine.h"

#include <algorithm>

void CamMovement::Start() { engine().input().cursorLocked = true; }

void CamMovement::Update() {
    Input& input = engine().input();
    const float dt = engine().time().deltaTime;
    const float mx = input.GetAxis("Mouse X") * mousespeed * dt;
    const float my = input.GetAxis("Mouse Y") * mousespeed * dt;
    xRotation = std::clamp(xRotation - my, -90.0f, 90.0f);
    // Our axes are right-handed with forward along -Z: looking down and turning right are
    // negative turns about X and Y.
    transform().localRotation = glm::angleAxis(glm::radians(-xRotation), glm::vec3(1, 0, 0));
    fp->Rotate(glm::vec3(0, 1, 0), -mx);
}
