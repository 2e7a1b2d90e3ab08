#pragma once
// Turns a car's four wheels with the speed of its path mover, while `local` is set.
#include <vector>

#include "core/Game.h"
#include "platform/engine/LookupCache.h"
#include "platform/paths/PathMover.h"

class VehicleWheelsRotation : public Component {
public:
    std::vector<Ref<GameObject>> Wheels;
    float speed = 0.0f;
    float rot_speed_x = 0.0f;
    float rot_speed_y = 0.0f;
    float rot_speed_z = 0.0f;
    bool local = true;

    void FixedUpdate() override;

private:
    rs::LookupCache<PathMover> mover_;
};
