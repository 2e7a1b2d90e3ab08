#pragma once
// Marks an object that casts a soft round shadow on the ground below it. The disc lies at
// `groundHeight`, sized from the object's renderer bounds unless a radius is given, and fades
// as the object rises.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace rs {

class BlobShadow : public Component {
public:
    float radius = 0.0f;  // 0 = from the renderer bounds on this object and its children
    float opacity = 0.5f;
    float groundHeight = 0.0f;
    float fadeHeight = 4.0f;  // fully faded this far above the ground

    // Where and how strong the shadow is this frame; false when it would not show.
    bool Compute(glm::vec3& point, float& radiusOut, float& opacityOut) const;
};

}  // namespace rs
