#pragma once
// Shows the interaction manager's label under the reticle, each frame after the manager's scan.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace rs {

class InteractionManager;
class Text;

class InteractionLabel : public Component {
public:
    Ref<InteractionManager> manager;
    Ref<Text> label;

    void LateUpdate() override;
};

}  // namespace rs
