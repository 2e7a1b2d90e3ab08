/*
 * Turns a path into a route of points with running distances, then carries the object along it by
 * distance travelled. StartMoving takes a snapshot of the path's polyline, so later edits to the
 * waypoints show only after another StartMoving. Each Update adjusts the speed, adds to distance_
 * and has Place turn that distance into a position and a heading. Wrap and PointAt map a distance
 * to a point for both open and closed routes.
 */
#include "platform/paths/PathMover.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace rs {

void PathMover::SetPath(const Ref<WaypointPath>& next) {
    path = next;
    moving_ = false;
    started_ = false;
    currentSpeed_ = 0.0f;
}

// With no path or no waypoints it returns before touching the route, so a move already under way
// carries on.
void PathMover::StartMoving() {
    WaypointPath* p = path.get();
    if (!p) {
        Log::Warning("PathMover on '{}': no path to follow", gameObject().name);
        return;
    }
    const std::vector<glm::vec3> line = p->Polyline();
    if (line.empty()) {
        Log::Warning("PathMover on '{}': path '{}' has no waypoints", gameObject().name, p->gameObject().name);
        return;
    }
    route_.clear();
    route_.push_back(transform().position());
    route_.insert(route_.end(), line.begin(), line.end());
    cumulative_.assign(route_.size(), 0.0f);
    for (std::size_t i = 1; i < route_.size(); ++i)
        cumulative_[i] = cumulative_[i - 1] + glm::distance(route_[i - 1], route_[i]);
    // The first leg leads from the object to the first waypoint and is driven once. Index 1 exists
    // because `line` has at least one point.
    loopStart_ = cumulative_[1];
    // A closed path of no length is treated as open, which keeps Wrap from taking a remainder by
    // zero.
    looping_ = p->closed && cumulative_.back() - loopStart_ > 1e-4f;
    distance_ = 0.0f;
    currentSpeed_ = acceleration > 0.0f ? 0.0f : std::max(0.0f, speed);
    moving_ = true;
    started_ = true;
}

void PathMover::Stop() { moving_ = false; }

void PathMover::Resume() {
    if (started_) moving_ = true;
}

float PathMover::remainingDistance() const {
    if (!moving_ || looping_ || cumulative_.empty()) return 0.0f;
    return std::max(0.0f, cumulative_.back() - distance_);
}

float PathMover::progress() const {
    if (cumulative_.empty() || cumulative_.back() <= 0.0f) return 0.0f;
    const float d = Wrap(distance_);
    if (looping_ && d >= loopStart_) {
        const float loop = cumulative_.back() - loopStart_;
        return loop > 0.0f ? (d - loopStart_) / loop : 0.0f;
    }
    return std::clamp(d / cumulative_.back(), 0.0f, 1.0f);
}

// Laps repeat without the lead-in. With a lead-in of 10 and a loop of 40 the total is 50, and d =
// 95 gives 10 + fmod(85, 40) = 15.
float PathMover::Wrap(float d) const {
    if (!looping_ || d <= cumulative_.back()) return d;
    const float loop = cumulative_.back() - loopStart_;
    return loopStart_ + std::fmod(d - loopStart_, loop);
}

glm::vec3 PathMover::PointAt(float d) const {
    d = std::clamp(Wrap(d), 0.0f, cumulative_.back());
    // upper_bound steps past equal distances, so a zero-length leg is not picked; at the full
    // length it returns end, handled next.
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    if (it == cumulative_.end()) return route_.back();
    const std::size_t i = static_cast<std::size_t>(it - cumulative_.begin());  // first point past d
    const float span = cumulative_[i] - cumulative_[i - 1];
    const float t = span > 0.0f ? (d - cumulative_[i - 1]) / span : 1.0f;
    return glm::mix(route_[i - 1], route_[i], t);
}

void PathMover::Place() {
    const glm::vec3 here = PointAt(distance_);
    transform().SetPosition(here);
    if (!faceAlongPath) return;
    glm::vec3 dir = PointAt(distance_ + std::max(0.05f, lookAhead)) - here;
    if (glm::length(dir) < 1e-4f) {
        // At the end: keep the heading of the last stretch.
        dir = here - PointAt(distance_ - std::max(0.05f, lookAhead));
    }
    const float len = glm::length(dir);
    // Within about 2.6 degrees of vertical the direction nearly matches the up vector and gives no
    // usable heading, so the rotation stays.
    if (len < 1e-4f || std::abs(dir.y) / len > 0.999f) return;
    transform().SetRotation(glm::quatLookAt(dir / len, glm::vec3(0, 1, 0)));
}

void PathMover::Update() {
    if (!moving_ || cumulative_.empty()) return;
    const float dt = engine().time().deltaTime;
    const float target = std::max(0.0f, speed);
    if (acceleration > 0.0f) {
        const float step = acceleration * dt;
        // Speed moves towards the target from either side without overshooting: at acceleration 2
        // and dt 0.5 it goes 0, 1, 2.
        currentSpeed_ = currentSpeed_ < target ? std::min(target, currentSpeed_ + step) : std::max(target, currentSpeed_ - step);
    } else {
        currentSpeed_ = target;
    }
    distance_ += currentSpeed_ * dt;
    if (!looping_ && distance_ >= cumulative_.back()) {
        distance_ = cumulative_.back();
        Place();
        transform().SetPosition(route_.back());
        // The mover is already stopped when the listeners run, so one of them can call SetPath and
        // StartMoving without this function undoing it afterwards.
        moving_ = false;
        currentSpeed_ = 0.0f;
        onPathEnd.Invoke();
        return;
    }
    if (looping_ && distance_ > cumulative_.back()) distance_ = Wrap(distance_);
    Place();
}

}  // namespace rs
