/*
 * Connects one component to the crowd simulation that NavSystem owns. Calls that change something
 * go through Register and Place, which hand out crowdId_; queries need that id and otherwise
 * return a neutral value. hasDestination_ and requested_ outlive the id, so NavSystem can send the
 * agent on again after a rebuild.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/nav/NavSystem.h"

namespace rs {

// Null when no NavSystem has been added; unlike NavSystem::Of, it never creates one, so queries
// and OnDisable have no such side effect.
NavSystem* NavMeshAgent::System() const { return engine().Get<NavSystem>(); }

void NavMeshAgent::OnEnable() { NavSystem::Of(engine()).Register(*this); }

void NavMeshAgent::OnDisable() {
    if (NavSystem* s = System()) s->Unregister(*this);
    // Without this, Place would send a re-enabled agent back to its old target.
    hasDestination_ = false;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!isActiveAndEnabled()) {
        Log::Warning("NavMeshAgent on '{}': SetDestination needs an enabled agent on an active object",
                     gameObject().name);
        return false;
    }
    NavSystem& sys = NavSystem::Of(engine());
    sys.Register(*this);
    // The crowd takes targets by id, so placement must come first.
    if (!sys.Place(*this)) return false;  // Place has said why
    if (!sys.Crowd()->SetDestination(crowdId_, target)) return false;
    hasDestination_ = true;
    requested_ = target;
    return true;
}

glm::vec3 NavMeshAgent::destination() const {
    NavSystem* s = System();
    // Off the mesh this is the raw request, not a snapped point.
    if (!s || crowdId_ < 0) return hasDestination_ ? requested_ : transform().position();
    return s->Crowd()->Destination(crowdId_);
}

bool NavMeshAgent::hasPath() const {
    NavSystem* s = System();
    return s && crowdId_ >= 0 && s->Crowd()->HasPath(crowdId_);
}

bool NavMeshAgent::pathPending() const {
    NavSystem* s = System();
    return s && crowdId_ >= 0 && s->Crowd()->PathPending(crowdId_);
}

float NavMeshAgent::remainingDistance() const {
    NavSystem* s = System();
    // Zero also means "not placed", so check isOnNavMesh() before reading it as arrival.
    return (s && crowdId_ >= 0) ? s->Crowd()->RemainingDistance(crowdId_) : 0.0f;
}

glm::vec3 NavMeshAgent::velocity() const {
    NavSystem* s = System();
    return (s && crowdId_ >= 0) ? s->Crowd()->Velocity(crowdId_) : glm::vec3(0.0f);
}

bool NavMeshAgent::isOnNavMesh() const { return crowdId_ >= 0; }

bool NavMeshAgent::Warp(const glm::vec3& position) {
    transform().SetPosition(position);
    NavSystem* s = System();
    if (!s || !isActiveAndEnabled()) return false;
    // Place reads the transform, which already holds the new position.
    if (crowdId_ < 0) return s->Place(*this);
    if (!s->Crowd()->Warp(crowdId_, position)) return false;
    transform().SetPosition(s->Crowd()->Position(crowdId_));
    // Matching written_ to the transform keeps LateFrame from taking this move for a second
    // teleport.
    written_ = transform().position();
    return true;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    if (NavSystem* s = System(); s && crowdId_ >= 0) s->Crowd()->ResetPath(crowdId_);
}

}  // namespace rs
