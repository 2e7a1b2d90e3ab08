/*
 * Moves an agent round its spots with the sign of resting_ as the only state: Head starts a walk,
 * an arrival starts the rest, and the end of the rest advances the index and calls Head again.
 */
#include "platform/engine/Engine.h"
#include "scenes/SandboxPatrol.h"

void SandboxPatrol::Start() {
    agent_ = GetComponent<NavMeshAgent>();
    if (!agent_ || spots.empty()) {
        Log::Warning("SandboxPatrol on \"{}\" needs a NavMeshAgent and spots; it stands still", gameObject().name);
        SetEnabled(false);
        return;
    }
    Head();
}

void SandboxPatrol::Head() {
    resting_ = -1.0f;
    agent_->SetDestination(spots[static_cast<std::size_t>(current_)]);
}

void SandboxPatrol::Update() {
    if (!agent_) return;
    if (resting_ >= 0.0f) {
        resting_ -= engine().time().deltaTime;
        if (resting_ < 0.0f) {
            // Wraps round, so two spots give 0, 1, 0.
            current_ = (current_ + 1) % static_cast<int>(spots.size());
            Head();
        }
        return;
    }
    // The distance counts only with a settled path, so a destination just requested is not taken
    // for an arrival.
    if (agent_->hasPath() && !agent_->pathPending() && agent_->remainingDistance() < 0.1f) {
        ++arrivals_;
        resting_ = pause;
    }
}
