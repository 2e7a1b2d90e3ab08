#pragma once
// One procedural motion an animator drives from a bool parameter: a child's local rotation,
// position or scale goes from its "off" value to its "on" value over `duration` while the
// parameter is true, and back while it is false.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"

namespace rs {

enum class MotionKind { Rotate, Move, Scale };

struct AnimatorMotion {
    std::string parameter;
    Ref<Transform> target;
    MotionKind kind = MotionKind::Rotate;
    glm::vec3 offValue{0.0f};  // position or scale
    glm::vec3 onValue{0.0f};
    glm::quat offRotation{1, 0, 0, 0};
    glm::quat onRotation{1, 0, 0, 0};
    float duration = 0.5f;
    Ease ease = Ease::InOutQuad;

    float progress = 0.0f;  // 0 = off, 1 = on
    bool applied = false;
};

}  // namespace rs
