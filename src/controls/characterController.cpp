#include "controls/characterController.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

void characterController::Start() {
    if (playerCamera && !cameraTransform) cameraTransform = &playerCamera->transform();
    minPitch = -std::abs(lookXLimit);
    maxPitch = std::abs(lookXLimit);
    rs::FirstPersonPlayer::Start();
    rotationX = -pitch();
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
    ReadOutsideTurns();
    rotationX = -pitch();
    Input& input = engine().input();
    const float dt = engine().time().deltaTime;

    const glm::vec3 forward = transform().forward();
    const glm::vec3 right = transform().right();
    const float speed = input.GetKey("left shift") ? runningSpeed : walkingSpeed;
    const float curSpeedX = canMove ? speed * fixedJoystick->Vertical() : 0.0f;
    const float curSpeedY = canMove ? speed * fixedJoystick->Horizontal() : 0.0f;
    const float movementDirectionY = moveDirection.y;
    moveDirection = forward * curSpeedX + right * curSpeedY;

    if (input.GetButtonDown("Jump") && canMove && characterCont->isGrounded()) moveDirection.y = jumpSpeed;
    else moveDirection.y = movementDirectionY;
    // On the ground the vertical speed is left as it was: a landing keeps its speed until a jump.
    if (!characterCont->isGrounded()) moveDirection.y -= gravity * dt;

    characterCont->Move(moveDirection * dt);

    if (!canMove) return;
    // Limits may be changed by the scene after the start.
    minPitch = -std::abs(lookXLimit);
    maxPitch = std::abs(lookXLimit);
    if (InPlay()) {
        const glm::vec2 drag = fixedTouch ? fixedTouch->TouchDist : glm::vec2(0.0f);
        if (drag != glm::vec2(0.0f)) {
            rotationX = std::clamp(rotationX - drag.y * lookSpeed, minPitch, maxPitch);
            // Positive tilt looks down; the kit's pitch looks up. Turning right is a negative yaw.
            SetView(yaw() - drag.x * lookSpeed, -rotationX);
        }
    }
    rs::FirstPersonPlayer::Update();
    rotationX = -pitch();
}
