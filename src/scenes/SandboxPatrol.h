#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "core/Game.h"
#include "platform/nav/NavMeshAgent.h"

// Walks the navmesh agent beside it from spot to spot in turn, resting a moment at each:
// the sandbox's passers-by.
class SandboxPatrol : public Component {
public:
    std::vector<glm::vec3> spots;
    float pause = 1.0f;  // seconds at each spot

    int currentSpot() const { return current_; }
    int arrivals() const { return arrivals_; }

    void Start() override;
    void Update() override;

private:
    void Head();

    Ref<NavMeshAgent> agent_;
    int current_ = 0;
    int arrivals_ = 0;
    float resting_ = -1.0f;  // seconds left at the spot; negative while walking
};
