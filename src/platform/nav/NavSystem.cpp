/*
 * Runs the navigation of a scene: markers are baked into a mesh, a crowd is built on it, and each
 * LateFrame moves the agents. Within a frame, hand-made moves and changed settings go into the
 * crowd first, then it steps, then positions and facings are written back to the objects. An
 * agent's crowdId_ is valid only for the current crowd, so Rebuild clears the ids and Place gives
 * out new ones. written_ is what tells a move made by the crowd from one made by hand.
 */
#include "platform/nav/NavSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavWalkable.h"

namespace rs {
namespace {

constexpr float kTeleportThreshold = 1e-3f;
constexpr float kPlacementReach = 5.0f;
constexpr float kTurnMinSpeed = 0.1f;

// q and -q are the same rotation, hence abs(); min() keeps rounding just above 1 from making acos
// return NaN. A dot product of 0.7071 gives 2 * 45 = 90 degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))));
}

}  // namespace

NavSystem& NavSystem::Of(Engine& engine) {
    if (NavSystem* s = engine.Get<NavSystem>()) return *s;
    return engine.Add(std::make_unique<NavSystem>(engine));
}

void NavSystem::Rebuild() {
    NavMeshInput input;
    int floors = 0;
    for (NavWalkable* w : engine_.FindObjectsOfType<NavWalkable>())
        if (w->enabled()) {
            input.AddBoxTop(w->WorldBox(), NavArea::Walkable);
            ++floors;
        }
    for (NavObstacle* o : engine_.FindObjectsOfType<NavObstacle>())
        if (o->enabled()) input.AddBox(o->WorldBox(), NavArea::Obstacle);
    // Scenes without floors (menus, loading screens) simply have no navmesh.
    mesh_ = floors > 0 ? NavMeshBuilder::Build(input, settings) : std::make_shared<NavMesh>();
    // The old crowd was tied to the old mesh, so it is replaced as well. With the default radius
    // of 0.4 the last argument is max(1.0, 0.8) = 1.0.
    crowd_ = std::make_unique<NavCrowd>(mesh_, maxAgents, std::max(1.0f, settings.agentRadius * 2.0f));
    dirty_ = false;
    // Old ids mean nothing in the new crowd, and a spot that failed before may now have floor.
    // hasDestination_ is kept, so Place resumes the walk.
    for (auto& ref : agents_)
        if (NavMeshAgent* a = ref.get()) {
            a->crowdId_ = -1;
            a->placementFailed_ = false;
        }
}

// Lets callers ask for the mesh or crowd before any scene load has triggered a bake.
void NavSystem::EnsureMesh() {
    if (dirty_ || !crowd_) Rebuild();
}

std::shared_ptr<const NavMesh> NavSystem::Mesh() {
    EnsureMesh();
    return mesh_;
}

NavCrowd* NavSystem::Crowd() {
    EnsureMesh();
    return crowd_.get();
}

// Registering twice is harmless: SetDestination calls this each time.
void NavSystem::Register(NavMeshAgent& agent) {
    for (auto& ref : agents_)
        if (ref.get() == &agent) return;
    agents_.emplace_back(&agent);
}

void NavSystem::Unregister(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdId_ >= 0) crowd_->RemoveAgent(agent.crowdId_);
    agent.crowdId_ = -1;
    agent.placementFailed_ = false;
    // Clears out references to destroyed agents along the way.
    agents_.erase(std::remove_if(agents_.begin(), agents_.end(),
                                 [&](const Ref<NavMeshAgent>& r) { return !r || r.get() == &agent; }),
                  agents_.end());
}

// Succeeds at once for an agent already in the crowd. Otherwise it looks for mesh near the object,
// adds the agent, restores its stop flag and destination, and moves the object to where the crowd
// put it.
bool NavSystem::Place(NavMeshAgent& agent) {
    EnsureMesh();
    if (agent.crowdId_ >= 0 && crowd_->Contains(agent.crowdId_)) return true;
    const glm::vec3 pos = agent.transform().position();
    // A failed placement is tried again only once the object has moved.
    if (agent.placementFailed_ && glm::distance(pos, agent.lastTried_) < kTeleportThreshold) return false;
    glm::vec3 hit;
    if (!crowd_->Valid() || !mesh_->SamplePosition(pos, kPlacementReach, hit)) {
        Log::Warning("NavMeshAgent on '{}': no navmesh within {} m of ({:.2f}, {:.2f}, {:.2f}); it stands still",
                     agent.gameObject().name, kPlacementReach, pos.x, pos.y, pos.z);
        // Remembering the spot keeps LateFrame from searching and warning every frame while the
        // object stands still.
        agent.placementFailed_ = true;
        agent.lastTried_ = pos;
        return false;
    }
    NavAgentParams p;
    p.radius = agent.radius;
    p.height = agent.height;
    p.speed = agent.speed;
    p.acceleration = agent.acceleration;
    p.stoppingDistance = agent.stoppingDistance;
    const int id = crowd_->AddAgent(pos, p);
    if (id == NavCrowd::kInvalidAgent) {
        agent.placementFailed_ = true;
        agent.lastTried_ = pos;
        return false;
    }
    agent.crowdId_ = id;
    agent.placementFailed_ = false;
    crowd_->SetStopped(id, agent.isStopped);
    // A destination set before a rebuild is sent again here, since the new crowd knows nothing of
    // it.
    if (agent.hasDestination_) crowd_->SetDestination(id, agent.requested_);
    agent.transform().SetPosition(crowd_->Position(id));
    agent.written_ = agent.transform().position();
    return true;
}

// The fields are public and may change at any time, so they are compared with the crowd's copy
// each frame and only differences are sent.
void NavSystem::SyncParams(NavMeshAgent& a) {
    const NavAgentParams p = crowd_->Params(a.crowdId_);
    if (p.speed != a.speed) crowd_->SetSpeed(a.crowdId_, a.speed);
    if (p.acceleration != a.acceleration) crowd_->SetAcceleration(a.crowdId_, a.acceleration);
    if (p.radius != a.radius) crowd_->SetRadius(a.crowdId_, a.radius);
    if (p.stoppingDistance != a.stoppingDistance) crowd_->SetStoppingDistance(a.crowdId_, a.stoppingDistance);
    crowd_->SetStopped(a.crowdId_, a.isStopped);
}

void NavSystem::LateFrame(Engine& engine) {
    EnsureMesh();
    agents_.erase(std::remove_if(agents_.begin(), agents_.end(), [](const Ref<NavMeshAgent>& r) { return !r; }),
                  agents_.end());
    // Looping over a copy keeps the iterators valid if an agent registers or unregisters
    // meanwhile.
    const std::vector<Ref<NavMeshAgent>> agents = agents_;
    for (const auto& ref : agents) {
        NavMeshAgent* a = ref.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        if (a->crowdId_ < 0) {
            Place(*a);
            // Place has just passed on position and settings, so the rest can wait until the next
            // frame.
            continue;
        }
        const glm::vec3 pos = a->transform().position();
        // The object is no longer where the agent last put it, so someone else moved it and the
        // crowd must follow.
        if (glm::distance(pos, a->written_) > kTeleportThreshold) {
            crowd_->Warp(a->crowdId_, pos);
            a->written_ = pos;
        }
        SyncParams(*a);
    }
    const float dt = engine.time().deltaTime;
    crowd_->Update(dt);
    for (const auto& ref : agents) {
        NavMeshAgent* a = ref.get();
        if (a && a->crowdId_ >= 0 && a->isActiveAndEnabled()) WriteTransform(*a, dt);
    }
}

void NavSystem::WriteTransform(NavMeshAgent& a, float dt) {
    Transform& t = a.transform();
    t.SetPosition(crowd_->Position(a.crowdId_));
    // Read back from the transform, not the crowd, so rounding in SetPosition cannot look like a
    // teleport.
    a.written_ = t.position();
    if (!a.updateRotation || dt <= 0.0f) return;
    glm::vec3 v = crowd_->Velocity(a.crowdId_);
    // Turning follows horizontal motion only, so agents do not tilt on slopes.
    v.y = 0.0f;
    // At very low speed the direction is mostly noise; the test also keeps normalize() from
    // dividing by zero.
    if (glm::length(v) < kTurnMinSpeed) return;
    const glm::quat target = glm::quatLookAt(glm::normalize(v), glm::vec3(0, 1, 0));
    const glm::quat current = t.rotation();
    const float angle = AngleBetween(current, target);
    const float step = glm::radians(std::max(0.0f, a.angularSpeed)) * dt;
    // Turns at most one step: 120 degrees per second over 0.02 s is 2.4 degrees, so a 90 degree
    // turn advances by 2.4 / 90 of the way. The 1e-5 check avoids 0 / 0 when angularSpeed is 0 and
    // the facing already matches.
    t.SetRotation(angle <= step || angle <= 1e-5f ? target : glm::slerp(current, target, step / angle));
}

}  // namespace rs
