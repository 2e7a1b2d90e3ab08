/*
 * Turns each wheel once per physics step, by an angle proportional to the path mover's current
 * speed.
 */
#include "forecourt/VehicleWheelsRotation.h"

#include "platform/engine/Engine.h"
#include "platform/paths/PathMover.h"

void VehicleWheelsRotation::FixedUpdate() {
    const PathMover* mover = mover_.Get([&] { return GetComponent<PathMover>(); });
    speed = (mover ? mover->currentSpeed() : 0.0f) * 100.0f;
    rot_speed_x = speed;
    if (!local) return;
    const float dt = engine().time().fixedDeltaTime;
    const glm::quat turn = Transform::Euler(glm::vec3(rot_speed_x, rot_speed_y, rot_speed_z) * dt);
    for (const Ref<GameObject>& wheel : Wheels) {
        Transform& t = wheel->transform();
        // Multiplying on the right turns the wheel about its own axes; normalizing stops rounding
        // errors building up over many steps.
        t.localRotation = glm::normalize(t.localRotation * turn);
    }
}
