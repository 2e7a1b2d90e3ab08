#pragma once
// Lights up the interactable under the reticle: its meshes draw with a copy of their
// material that glows, and get their own materials back as soon as the reticle leaves it
// (shared materials are never changed). The carried object is not lit.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace rs {

class Interactable;
class InteractionManager;
class Material;
class MeshRenderer;

class InteractionHighlight : public Component {
public:
    Ref<InteractionManager> manager;
    glm::vec3 glow{0.45f, 0.38f, 0.12f};

    // The interactable lit now, if any.
    Interactable* lit() const { return lit_.get(); }

    void LateUpdate() override;
    void OnDisable() override;

private:
    void Restore();
    struct Swapped {
        Ref<MeshRenderer> renderer;
        std::shared_ptr<Material> own;
    };
    Ref<Interactable> lit_;
    std::vector<Swapped> swapped_;
};

}  // namespace rs
