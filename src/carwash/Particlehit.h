#pragma once
// The splashes of one gun: three sensor rays from the nozzle find where the jet lands on a
// car, and the splash systems of each sensor's group move there and play. Which sensors run
// follows the jet's width mode.
#include <optional>

#include "core/Game.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics.h"

class Particlehit : public Component {
public:
    bool check2 = false;
    Ref<GameObject> Raycastobj1, Raycastobj2, Raycastobj3;
    glm::vec3 startSensorPos{0.0f}, startSensorPos1{0.0f}, startSensorPos2{0.0f};
    float SensorLenght = 6.0f;
    rs::RaycastHit hit;
    Ref<rs::ParticleSystem> part, part2, part3, part4, part5, part6, part7, part8, part9, part10, part11, part12;

    void Update() override;
    void Playpar();
    void Stpar();
    void RayRotate();

    // The first sensor's last landing point on a car, for the aim marker.
    std::optional<glm::vec3> aimPoint() const { return aim_; }

private:
    enum class Outcome { Car, Other, Nothing };
    // Casts from `origin`, turned by `yaw`; plays or stops `group` by what it meets.
    Outcome Sensor(GameObject* origin, glm::vec3& sample, float yaw, std::initializer_list<rs::ParticleSystem*> group);
    std::optional<glm::vec3> aim_;
};
