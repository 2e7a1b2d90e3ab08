#pragma once
#include <glm/glm.hpp>

#include "core/Game.h"
#include "platform/physics/Physics.h"

// A diagnostic probe: Raycast12 casts a ray slightly to the left of this object's forward
// axis and logs where it meets something on layer 9.
class ParticleRaycast : public Component {
public:
    Ref<GameObject> Raycastobj;
    float SensorLenght = 10.0f;
    glm::vec3 startSensorPos{0.0f};
    RaycastHit hit;

    void Raycast12();
};
