#pragma once
// Moves its object along a WaypointPath in game time, facing along the way. StartMoving sets
// off from where the object stands: straight to the path's first waypoint, then along the
// path, so a queue of cars spawned behind the path's start drives onto it in turn. At the end
// of an open path the object stops exactly on the last waypoint and `onPathEnd` fires once;
// the mover can then be given another path. A closed path loops and never ends.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/paths/PathEvent.h"
#include "platform/paths/WaypointPath.h"

namespace rs {

class PathMover : public Component {
public:
    Ref<WaypointPath> path;       // the current path
    float speed = 5.0f;           // metres per second the mover aims for
    float acceleration = 0.0f;    // metres per second²; 0 changes speed at once
    bool faceAlongPath = true;
    float lookAhead = 1.0f;       // metres ahead the facing aims at, which rounds its turns
    PathEvent onPathEnd;

    // Makes `next` the current path and stops; StartMoving sets off along it.
    void SetPath(const Ref<WaypointPath>& next);
    void StartMoving();
    void Stop();    // stays where it is; Resume continues
    void Resume();
    void SetSpeed(float value) { speed = value; }
    float currentSpeed() const { return moving_ ? currentSpeed_ : 0.0f; }
    bool isMoving() const { return moving_; }
    // Metres left to the end of an open path (0 when not moving).
    float remainingDistance() const;
    // How far along the path, 0 to 1: of the whole route for an open path, of the current
    // lap for a closed one.
    float progress() const;

    void Update() override;

private:
    glm::vec3 PointAt(float distance) const;
    float Wrap(float distance) const;
    void Place();

    std::vector<glm::vec3> route_;
    std::vector<float> cumulative_;
    float loopStart_ = 0.0f;  // closed paths loop from here on (after the lead-in)
    bool looping_ = false;
    float distance_ = 0.0f;
    float currentSpeed_ = 0.0f;
    bool moving_ = false;
    bool started_ = false;
};

}  // namespace rs
