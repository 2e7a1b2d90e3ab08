/*
 * Casts one ray per call, draws it as a debug line up to the hit, red for layer 9 and white
 * otherwise, and draws nothing on a miss.
 */
#include "controls/ParticleRaycast.h"

#include "platform/engine/DebugLines.h"
#include "platform/physics/Collider.h"

void ParticleRaycast::Raycast12() {
    // Only the start comes from Raycastobj; the direction below is taken from this object's own
    // axes.
    startSensorPos = Raycastobj->transform().position();
    // Ten degrees to the left: a positive turn about up in our right-handed axes.
    const glm::vec3 direction = glm::angleAxis(glm::radians(10.0f), transform().up()) * transform().forward();
    if (!Physics::Raycast(startSensorPos, direction, hit, SensorLenght)) return;
    const bool sensed = hit.collider->gameObject().layer == 9;
    if (sensed) {
        Log::Info("({:.2f}, {:.2f}, {:.2f})strt", startSensorPos.x, startSensorPos.y, startSensorPos.z);
        Log::Info("({:.2f}, {:.2f}, {:.2f})hitpoint", hit.point.x, hit.point.y, hit.point.z);
    }
    DebugLines::Draw(startSensorPos, hit.point, sensed ? glm::vec4(1, 0, 0, 1) : glm::vec4(1, 1, 1, 1));
}
