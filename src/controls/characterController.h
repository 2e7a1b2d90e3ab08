#pragma once
#include <glm/glm.hpp>

#include "controls/FixedTouchField.h"
#include "core/Game.h"
#include "platform/input/FixedJoystick.h"
#include "platform/interaction/FirstPersonPlayer.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"

// The touch walker, on the interaction kit's first-person player: the on-screen joystick walks
// the body along its own axes, dragging over the touch field turns the body and tilts the head
// camera, "Jump" jumps from the ground. On the desktop the kit's captured mouse and the right
// stick turn the same view.
class characterController : public rs::FirstPersonPlayer {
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
