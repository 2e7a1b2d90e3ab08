#pragma once
// Agents walking a NavMesh together (Detour's dtCrowd): path planning, steering, avoidance.
// Adds what game code asks of a walker on top: a destination snapped to the mesh, a stopping
// distance, "has a path" and the distance still to walk along it, which reads 0 once arrived.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/nav/NavMesh.h"

class dtCrowd;

namespace rs {

struct NavAgentParams {
    float radius = 0.4f;
    float height = 1.8f;
    float speed = 3.5f;          // metres per second
    float acceleration = 8.0f;   // metres per second²
    float stoppingDistance = 0.0f;
};

class NavCrowd {
public:
    static constexpr int kInvalidAgent = -1;
    // Arrival is declared within max(stoppingDistance, this) of the goal. Game code tests
    // "less than 0.1 to go", so by the time it sees that, the agent has stopped.
    static constexpr float kArrivalTolerance = 0.1f;

    explicit NavCrowd(std::shared_ptr<const NavMesh> mesh, int maxAgents = 64, float maxAgentRadius = 1.0f);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    bool Valid() const { return crowd_ != nullptr; }
    const std::shared_ptr<const NavMesh>& Mesh() const { return mesh_; }

    // Places an agent at the mesh point nearest `position`; kInvalidAgent when the mesh is empty,
    // the crowd is full or nothing of the mesh lies within 5 m.
    int AddAgent(const glm::vec3& position, const NavAgentParams& params = {});
    void RemoveAgent(int agent);
    bool Contains(int agent) const;
    int AgentCount() const;
    // Moves an agent to the mesh point nearest `position`, keeping its destination.
    bool Warp(int agent, const glm::vec3& position);

    // Heads for the mesh point nearest `target`; false when no mesh point exists.
    bool SetDestination(int agent, const glm::vec3& target);
    // Drops the destination; the agent slows to a stop.
    void ResetPath(int agent);
    void SetStopped(int agent, bool stopped);
    bool IsStopped(int agent) const;

    void SetSpeed(int agent, float speed);
    void SetAcceleration(int agent, float acceleration);
    void SetRadius(int agent, float radius);
    void SetStoppingDistance(int agent, float distance);
    NavAgentParams Params(int agent) const;

    // Steps every agent; long frames are split so arrival never overshoots.
    void Update(float dt);

    glm::vec3 Position(int agent) const;
    glm::vec3 Velocity(int agent) const;
    glm::vec3 Destination(int agent) const;  // the snapped target
    bool HasDestination(int agent) const;
    bool PathPending(int agent) const;
    // A path to the current destination has been planned (and stays so once arrived).
    bool HasPath(int agent) const;
    bool Arrived(int agent) const;
    // Along the path; 0 once arrived; the straight line while the path is being planned.
    float RemainingDistance(int agent) const;

private:
    struct Slot {
        bool used = false;
        NavAgentParams params;
        bool hasDestination = false;
        bool planned = false;
        bool failed = false;
        bool arrived = false;
        bool stopped = false;
        bool finalApproach = false;
        glm::vec3 destination{0.0f};
        // The path length as of `remainingAt` (a revision of the crowd; 0: not measured).
        mutable float remaining = 0.0f;
        mutable std::uint64_t remainingAt = 0;
    };

    bool Check(int agent) const;
    void ApplyParams(int agent);
    void Halt(int agent);
    void Step(float dt);
    void SkipAvoidanceWhenIdle(int agent);
    void RestOrWake(int agent);
    float PathRemaining(int agent) const;

    std::shared_ptr<const NavMesh> mesh_;
    dtCrowd* crowd_ = nullptr;
    std::vector<Slot> slots_;
    std::uint64_t revision_ = 1;  // moves on whenever a corridor may have changed
};

}  // namespace rs
