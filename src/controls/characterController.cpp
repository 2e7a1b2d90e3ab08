#include "controls/characterController.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

void characterController::Start() {
    characterCont = GetComponent<CharacterController>();
    if (!characterCont) {
        Log::Warning("characterController on \"{}\" has no CharacterController beside it; it stays still",
                     gameObject().name);
        SetEnabled(false);
        return;
    }
    Input& input = engine().input();
    input.cursorLocked = false;
    input.cursorVisible = true;
}

void characterController::Update() {
    Input& input = engine().input();
    const float dt = engine().time().deltaTime;

    const glm::vec3 forward = transform().forward();
    const glm::vec3 right = transform().right();
    const float speed = input.GetKey("left shift") ? runningSpeed : walkingSpeed;
    const float curSpeedX = canMove ? speed * fixedJoystick->Vertical() : 0.0f;
    const float curSpeedY = canMove ? speed * fixedJoystick->Horizontal() : 0.0f;
    const float movementDirectionY = moveDirection.y;
    moveDirection = forward * curSpeedX + right * curSpeedY;

    if (input.GetButton("Jump") && canMove && characterCont->isGrounded()) moveDirection.y = jumpSpeed;
    else moveDirection.y = movementDirectionY;
    // On the ground the vertical speed is left as it was: a landing keeps its speed until a jump.
    if (!characterCont->isGrounded()) moveDirection.y -= gravity * dt;

    characterCont->Move(moveDirection * dt);

    if (canMove) {
        const glm::vec2 drag = fixedTouch->TouchDist;
        const float limit = std::abs(lookXLimit);
        rotationX = std::clamp(rotationX - drag.y * lookSpeed, -limit, limit);
        // Right-handed axes with forward along -Z: looking down and turning right are negative
        // turns about X and Y.
        playerCamera->transform().localRotation = glm::angleAxis(glm::radians(-rotationX), glm::vec3(1, 0, 0));
        transform().SetRotation(transform().rotation() *
                                glm::angleAxis(glm::radians(-drag.x * lookSpeed), glm::vec3(0, 1, 0)));
    }
}
