#include "platform/nav/NavCrowd.h"

#include <algorithm>
#include <cmath>

#include <DetourCrowd.h>

#include "platform/engine/Log.h"

namespace rs {
namespace {

constexpr float kMaxSubstep = 0.05f;
constexpr int kMaxSubsteps = 20;
constexpr float kPlacementReach = 5.0f;
constexpr unsigned char kSteerFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

glm::vec3 Vec(const float* v) { return glm::vec3(v[0], v[1], v[2]); }

}  // namespace

NavCrowd::NavCrowd(std::shared_ptr<const NavMesh> mesh, int maxAgents, float maxAgentRadius) : mesh_(std::move(mesh)) {
    if (!mesh_ || mesh_->Empty()) return;  // the empty mesh was reported where it was built
    maxAgents = std::max(1, maxAgents);
    dtCrowd* crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(maxAgents, std::max(0.1f, maxAgentRadius), mesh_->Detour())) {
        dtFreeCrowd(crowd);
        Log::Error("NavCrowd: could not set up a crowd of {} agents; agents will stand still", maxAgents);
        return;
    }
    crowd_ = crowd;
    slots_.resize(static_cast<std::size_t>(maxAgents));

    // Detour's "good" preset: a few more velocity samples than the default, much cheaper than
    // its high-quality setting, and enough for a handful of shoppers in an aisle.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 3;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
    *crowd_->getEditableFilter(0) = mesh_->Filter();
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

bool NavCrowd::Check(int agent) const {
    return crowd_ && agent >= 0 && agent < static_cast<int>(slots_.size()) && slots_[agent].used;
}

int NavCrowd::AgentCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.used; }));
}

bool NavCrowd::Contains(int agent) const { return Check(agent); }

int NavCrowd::AddAgent(const glm::vec3& position, const NavAgentParams& params) {
    if (!crowd_) {
        Log::Warning("NavCrowd: no navmesh to place an agent on");
        return kInvalidAgent;
    }
    glm::vec3 placed;
    if (!mesh_->SamplePosition(position, kPlacementReach, placed)) {
        Log::Warning("NavCrowd: no navmesh within {} m of ({:.2f}, {:.2f}, {:.2f}); agent not placed", kPlacementReach,
                     position.x, position.y, position.z);
        return kInvalidAgent;
    }
    dtCrowdAgentParams p{};
    p.radius = params.radius;
    p.height = params.height;
    p.maxAcceleration = params.acceleration;
    p.maxSpeed = params.speed;
    p.collisionQueryRange = params.radius * 12.0f;
    p.pathOptimizationRange = params.radius * 30.0f;
    // Separation pushes away from every agent in the query range, several metres; any stronger
    // and it outweighs the way to the goal, so an agent passing people standing in a line is
    // pushed into the wall beside them and stays there.
    p.separationWeight = 0.5f;
    p.updateFlags = kSteerFlags | DT_CROWD_OBSTACLE_AVOIDANCE;
    const int idx = crowd_->addAgent(&placed.x, &p);
    if (idx < 0 || idx >= static_cast<int>(slots_.size())) {
        Log::Warning("NavCrowd: the crowd is full ({} agents); agent not placed", slots_.size());
        return kInvalidAgent;
    }
    slots_[idx] = Slot{};
    slots_[idx].used = true;
    slots_[idx].params = params;
    return idx;
}

void NavCrowd::RemoveAgent(int agent) {
    if (!Check(agent)) return;
    crowd_->removeAgent(agent);
    slots_[agent] = Slot{};
}

void NavCrowd::ApplyParams(int agent) {
    const Slot& s = slots_[agent];
    dtCrowdAgentParams p = crowd_->getAgent(agent)->params;
    p.radius = s.params.radius;
    p.height = s.params.height;
    p.maxAcceleration = s.params.acceleration;
    p.maxSpeed = s.stopped ? 0.0f : s.params.speed;
    p.collisionQueryRange = s.params.radius * 12.0f;
    p.pathOptimizationRange = s.params.radius * 30.0f;
    // Avoidance treats the mesh edge as a wall to keep clear of, so a goal on the edge (a
    // destination off the mesh) would never be reached; and separation pushes away from every
    // agent within the query range, so two agents with goals a few metres apart would hold
    // each other short of them. The last stretch goes without both.
    p.updateFlags = s.finalApproach ? (kSteerFlags & ~DT_CROWD_SEPARATION) : (kSteerFlags | DT_CROWD_OBSTACLE_AVOIDANCE);
    crowd_->updateAgentParameters(agent, &p);
}

bool NavCrowd::Warp(int agent, const glm::vec3& position) {
    if (!Check(agent)) return false;
    glm::vec3 near, placed;
    dtPolyRef ref = 0;
    if (!mesh_->SamplePosition(position, kPlacementReach, near) || !mesh_->ClosestPoint(near, placed, &ref)) {
        Log::Warning("NavCrowd: no navmesh near the warp target ({:.2f}, {:.2f}, {:.2f})", position.x, position.y,
                     position.z);
        return false;
    }
    ++revision_;
    // What dtCrowd::addAgent does to a fresh agent, applied in place so the index stays.
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent);
    ag->corridor.reset(ref, &placed.x);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0.0f;
    ag->targetReplanTime = 0.0f;
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->desiredSpeed = 0.0f;
    for (int i = 0; i < 3; ++i) ag->dvel[i] = ag->nvel[i] = ag->vel[i] = ag->disp[i] = 0.0f;
    ag->npos[0] = placed.x;
    ag->npos[1] = placed.y;
    ag->npos[2] = placed.z;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    crowd_->resetMoveTarget(agent);
    Slot& s = slots_[agent];
    if (s.hasDestination) {
        const glm::vec3 dest = s.destination;
        SetDestination(agent, dest);
    }
    return true;
}

bool NavCrowd::SetDestination(int agent, const glm::vec3& target) {
    if (!Check(agent)) {
        Log::Warning("NavCrowd: SetDestination on an agent that is not in the crowd");
        return false;
    }
    glm::vec3 snapped;
    dtPolyRef ref = 0;
    if (!mesh_->ClosestPoint(target, snapped, &ref)) {
        Log::Warning("NavCrowd: no navmesh point for the destination ({:.2f}, {:.2f}, {:.2f})", target.x, target.y,
                     target.z);
        return false;
    }
    Slot& s = slots_[agent];
    s.hasDestination = true;
    s.planned = s.failed = s.arrived = false;
    s.destination = snapped;
    if (!crowd_->requestMoveTarget(agent, ref, &snapped.x)) {
        s.failed = true;
        Log::Warning("NavCrowd: Detour refused the move request");
        return false;
    }
    return true;
}

void NavCrowd::Halt(int agent) {
    crowd_->resetMoveTarget(agent);
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent);
    ag->desiredSpeed = 0.0f;
    for (int i = 0; i < 3; ++i) ag->dvel[i] = ag->nvel[i] = ag->vel[i] = 0.0f;
}

void NavCrowd::ResetPath(int agent) {
    if (!Check(agent)) return;
    crowd_->resetMoveTarget(agent);
    Slot& s = slots_[agent];
    s.hasDestination = s.planned = s.failed = s.arrived = false;
}

void NavCrowd::SetStopped(int agent, bool stopped) {
    if (!Check(agent) || slots_[agent].stopped == stopped) return;
    slots_[agent].stopped = stopped;
    ApplyParams(agent);
}

bool NavCrowd::IsStopped(int agent) const { return Check(agent) && slots_[agent].stopped; }

void NavCrowd::SetSpeed(int agent, float speed) {
    if (!Check(agent)) return;
    slots_[agent].params.speed = std::max(0.0f, speed);
    ApplyParams(agent);
}

void NavCrowd::SetAcceleration(int agent, float acceleration) {
    if (!Check(agent)) return;
    slots_[agent].params.acceleration = std::max(0.0f, acceleration);
    ApplyParams(agent);
}

void NavCrowd::SetRadius(int agent, float radius) {
    if (!Check(agent)) return;
    slots_[agent].params.radius = std::max(0.0f, radius);
    ApplyParams(agent);
}

void NavCrowd::SetStoppingDistance(int agent, float distance) {
    if (!Check(agent)) return;
    slots_[agent].params.stoppingDistance = std::max(0.0f, distance);
}

NavAgentParams NavCrowd::Params(int agent) const { return Check(agent) ? slots_[agent].params : NavAgentParams{}; }

void NavCrowd::Update(float dt) {
    if (!crowd_ || !(dt > 0.0f) || !std::isfinite(dt)) return;
    const int steps = std::clamp(static_cast<int>(std::ceil(dt / kMaxSubstep)), 1, kMaxSubsteps);
    for (int i = 0; i < steps; ++i) Step(dt / static_cast<float>(steps));
}

void NavCrowd::Step(float dt) {
    ++revision_;
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
        Slot& s = slots_[i];
        if (!s.used) continue;
        bool approach = false;
        if (s.hasDestination && !s.arrived && s.planned) {
            const dtCrowdAgent* ag = crowd_->getAgent(i);
            approach = glm::distance(Vec(ag->npos), Vec(ag->corridor.getTarget())) <
                       std::max(s.params.radius * 2.0f, s.params.stoppingDistance + s.params.radius);
        }
        if (approach != s.finalApproach) {
            s.finalApproach = approach;
            ApplyParams(i);
        }
        SkipAvoidanceWhenIdle(i);
        RestOrWake(i);
    }
    crowd_->update(dt, nullptr);
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
        Slot& s = slots_[i];
        if (!s.used || !s.hasDestination || s.arrived) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(i);
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) s.planned = true;
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED && !s.failed) {
            s.failed = true;
            Log::Warning("NavCrowd: no path to ({:.2f}, {:.2f}, {:.2f})", s.destination.x, s.destination.y,
                         s.destination.z);
        }
        if (!s.planned || ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        const float threshold = std::max(s.params.stoppingDistance, kArrivalTolerance);
        // The straight line is a lower bound of the path, so the path is measured only when close.
        if (glm::distance(Vec(ag->corridor.getPos()), Vec(ag->corridor.getTarget())) > threshold) continue;
        if (PathRemaining(i) <= threshold) {
            s.arrived = true;
            Halt(i);
        }
    }
}

void NavCrowd::SkipAvoidanceWhenIdle(int agent) {
    // An agent whose desired speed is nought samples only the zero velocity (Detour's pattern is
    // scaled by it), so its avoidance result is known; most of the crowd stands in a queue.
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent);
    const bool noTarget = ag->targetState == DT_CROWDAGENT_TARGET_NONE;
    const bool idle = noTarget ? (ag->desiredSpeed == 0.0f && ag->dvel[0] == 0.0f && ag->dvel[2] == 0.0f)
                               : (ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY && ag->params.maxSpeed == 0.0f);
    const bool wanted = !slots_[agent].finalApproach;
    if (idle || !wanted)
        ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    else
        ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
}

void NavCrowd::RestOrWake(int agent) {
    // Detour steps only walking agents, but every agent stays in its neighbour grid; so an agent
    // standing with nowhere to go rests (as "invalid") and costs nothing while others still
    // steer round it. It walks again as soon as it is given somewhere to go.
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent);
    const bool still = ag->targetState == DT_CROWDAGENT_TARGET_NONE && ag->vel[0] == 0.0f && ag->vel[2] == 0.0f &&
                       ag->dvel[0] == 0.0f && ag->dvel[2] == 0.0f;
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        if (!still) ag->state = DT_CROWDAGENT_STATE_WALKING;
        return;
    }
    if (ag->state != DT_CROWDAGENT_STATE_WALKING || !still) return;
    // One still overlapping another is left to Detour's collision pass to part them first.
    for (int j = 0; j < ag->nneis; ++j) {
        const dtCrowdAgent* other = crowd_->getAgent(ag->neis[j].idx);
        const float reach = ag->params.radius + other->params.radius;
        const float dx = ag->npos[0] - other->npos[0], dz = ag->npos[2] - other->npos[2];
        if (dx * dx + dz * dz < reach * reach) return;
    }
    ag->desiredSpeed = 0.0f;
    ag->state = DT_CROWDAGENT_STATE_INVALID;
}

float NavCrowd::PathRemaining(int agent) const {
    const dtCrowdAgent* ag = crowd_->getAgent(agent);
    return mesh_->CorridorLength(ag->corridor.getPos(), ag->corridor.getTarget(), ag->corridor.getPath(),
                                 ag->corridor.getPathCount());
}

glm::vec3 NavCrowd::Position(int agent) const { return Check(agent) ? Vec(crowd_->getAgent(agent)->npos) : glm::vec3(0.0f); }

glm::vec3 NavCrowd::Velocity(int agent) const { return Check(agent) ? Vec(crowd_->getAgent(agent)->vel) : glm::vec3(0.0f); }

glm::vec3 NavCrowd::Destination(int agent) const {
    return (Check(agent) && slots_[agent].hasDestination) ? slots_[agent].destination : Position(agent);
}

bool NavCrowd::HasDestination(int agent) const { return Check(agent) && slots_[agent].hasDestination; }

bool NavCrowd::PathPending(int agent) const {
    if (!Check(agent)) return false;
    const Slot& s = slots_[agent];
    return s.hasDestination && !s.planned && !s.failed;
}

bool NavCrowd::HasPath(int agent) const {
    if (!Check(agent)) return false;
    const Slot& s = slots_[agent];
    return s.hasDestination && s.planned && !s.failed;
}

bool NavCrowd::Arrived(int agent) const { return Check(agent) && slots_[agent].arrived; }

float NavCrowd::RemainingDistance(int agent) const {
    if (!Check(agent)) return 0.0f;
    const Slot& s = slots_[agent];
    if (!s.hasDestination || s.arrived) return 0.0f;
    if (!s.planned || s.failed) return glm::distance(Position(agent), s.destination);
    // Game code asks every frame; the corridor changes only when the crowd steps.
    if (s.remainingAt != revision_) {
        s.remaining = PathRemaining(agent);
        s.remainingAt = revision_;
    }
    return s.remaining;
}

}  // namespace rs
