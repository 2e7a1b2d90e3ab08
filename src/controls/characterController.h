#pragma once
#include <glm/glm.hpp>

#include "controls/FixedTouchField.h"
#include "core/Game.h"
#include "platform/input/FixedJoystick.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"

// The touch walker: the on-screen joystick walks the body along its own axes, dragging over the
// touch field turns the body and tilts the head camera, "Jump" jumps from the ground.
class characterController : public Component {
public:
    float walkingSpeed = 7.5f;
    float runningSpeed = 11.5f;
    float jumpSpeed = 8.0f;
    float gravity = 20.0f;
    Ref<Camera> playerCamera;
    float lookSpeed = 2.0f;
    float lookXLimit = 45.0f;
    Ref<FixedJoystick> fixedJoystick;
    Ref<FixedTouchField> fixedTouch;

private:
    Ref<CharacterController> characterCont;
    glm::vec3 moveDirection{0.0f};
    float rotationX = 0.0f;  // degrees, positive looks down

public:
    bool canMove = true;

    void Start() override;
    void Update() override;
};
