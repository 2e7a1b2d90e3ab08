#pragma once
// A walker on the scene's navmesh. Enabling it places it on the mesh where its object stands
// (at the next frame's navigation step, or at once when it is given a destination); disabling
// it takes it off and forgets its path. Its object's position and facing follow the agent.
// Moving the object by hand (a teleport) warps the agent there.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace rs {

class NavSystem;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // metres per second
    float angularSpeed = 120.0f;  // degrees per second the facing turns toward the motion
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.4f;
    float height = 1.8f;
    bool isStopped = false;       // keeps the path but stands still
    bool updateRotation = true;

    // Heads for the navmesh point nearest `target`. False (with a warning) when the agent is
    // disabled or not on a navmesh.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const;  // where it is heading, snapped to the mesh
    bool hasPath() const;           // stays true after arrival until a new destination or ResetPath
    bool pathPending() const;
    float remainingDistance() const;  // along the path; 0 once arrived
    glm::vec3 velocity() const;
    bool isOnNavMesh() const;
    bool Warp(const glm::vec3& position);
    void ResetPath();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavSystem;
    NavSystem* System() const;

    int crowdId_ = -1;
    glm::vec3 written_{0.0f};    // where the agent last put its object
    glm::vec3 lastTried_{0.0f};  // where placement last failed, to retry only after a move
    bool placementFailed_ = false;
    bool hasDestination_ = false;
    glm::vec3 requested_{0.0f};
};

}  // namespace rs
