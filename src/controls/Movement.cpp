/*
 * Moves the CharacterController twice a frame, first by the input axes and then by the vertical
 * speed kept in velocity.
 */
#include "controls/Movement.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

void Movement::Update() {
    Input& input = engine().input();
    const float dt = engine().time().deltaTime;

    isGround = Physics::CheckSphere(grouncheck->position(), groundistance, groundMask);
    // Pressed lightly onto the ground rather than carrying the speed of the fall.
    if (isGround && velocity.y < 0.0f) velocity.y = -2.0f;
    // Launch speed for a given height, sqrt(2gh): 3 units at gravity -20 give sqrt(120), about
    // 10.95. Gravity must stay negative.
    if (input.GetButtonDown("Jump") && isGround) velocity.y = std::sqrt(jump * -2.0f * gravity);

    glm::vec3 move = transform().right() * input.GetAxis("Horizontal") + transform().forward() * input.GetAxis("Vertical");
    cc->Move(move * speed * dt);

    velocity.y += gravity * dt;
    cc->Move(velocity * dt);
}
