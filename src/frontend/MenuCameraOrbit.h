#pragma once
// Circles the menu's camera slowly around the station behind the buttons, in real time, so
// the backdrop keeps drifting while a dialog has slowed the game.
#include <glm/glm.hpp>

#include "core/Game.h"

class MenuCameraOrbit : public Component {
public:
    glm::vec3 pivot{0.0f, 1.5f, 0.0f};
    float radius = 24.0f;
    float height = 7.0f;
    float degreesPerSecond = 2.5f;
    float angle = 35.0f;  // degrees around the pivot, 0 on +Z

    void Start() override { Place(); }
    void Update() override;
    void Place();
};
