#pragma once
// Queueing: a car stops while another car is within 4 units ahead, or while it eases someone
// on foot out of its way, and drives on at speed 3 once the way is clear.
#include "core/Game.h"
#include "platform/engine/LookupCache.h"
#include "platform/paths/PathMover.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"

class VehicleAIController : public Component {
public:
    void Update() override { PushRay(); }

private:
    void PushRay();
    // Someone on foot just before the bumper, and the way out of the car's path for them.
    CharacterController* WalkerAhead(glm::vec3& aside);

    rs::LookupCache<PathMover> mover_;
    rs::LookupCache<rs::BoxCollider> body_;
};
