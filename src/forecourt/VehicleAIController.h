#pragma once
// Queueing: a car stops while another car is within 4 units ahead and drives on at speed 3
// once the way is clear.
#include "core/Game.h"
#include "platform/engine/LookupCache.h"
#include "platform/paths/PathMover.h"

class VehicleAIController : public Component {
public:
    void Update() override { PushRay(); }

private:
    void PushRay();

    rs::LookupCache<PathMover> mover_;
};
