#include "controls/rotate.h"

void rotate::Update() {
    // A positive angle turns right; in our right-handed axes that is negative about Y.
    transform().SetRotation(glm::angleAxis(glm::radians(-CameraAngleY), glm::vec3(0, 1, 0)));
    CameraAngleY += TouchField->TouchDist.x * 0.1f;
}
