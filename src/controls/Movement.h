#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "core/Game.h"
#include "platform/physics/CharacterController.h"

// The keyboard walker: "Horizontal"/"Vertical" move it along its own axes, "Jump" lifts it
// `jump` units high while the foot sphere at `grouncheck` touches `groundMask`.
class Movement : public Component {
public:
    Ref<CharacterController> cc;
    float speed = 30.0f;

private:
    glm::vec3 velocity{0.0f};
    float gravity = -20.0f;
    float jump = 3.0f;

public:
    Ref<Transform> grouncheck;

private:
    float groundistance = 0.4f;

public:
    std::uint32_t groundMask = 0;

    void Update() override;

private:
    bool isGround = false;
};
