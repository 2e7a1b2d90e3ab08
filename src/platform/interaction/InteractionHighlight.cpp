/*
 * Compares the manager's target with the lit object after the frame's updates and, on a change,
 * restores the old materials before swapping in glowing copies. `swapped_` keeps the original
 * materials until then.
 */
#include "platform/interaction/InteractionHighlight.h"

#include "platform/engine/GameObject.h"
#include "platform/interaction/Interactable.h"
#include "platform/interaction/InteractionManager.h"
#include "platform/interaction/PickupInteractable.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

void InteractionHighlight::Restore() {
    for (const Swapped& s : swapped_)
        if (MeshRenderer* r = s.renderer.get()) r->material = s.own;
    swapped_.clear();
    lit_.reset();
}

void InteractionHighlight::LateUpdate() {
    const InteractionManager* m = manager.get();
    Interactable* target = m && m->isActiveAndEnabled() ? m->target() : nullptr;
    if (target && m->heldObject.get() == target) target = nullptr;
    // If the lit object has gone, both sides are null, yet leftover entries in `swapped_` must
    // still be restored.
    if (target == lit_.get() && (target || swapped_.empty())) return;
    Restore();
    if (!target) return;
    lit_ = target;
    for (MeshRenderer* r : target->gameObject().GetComponentsInChildren<MeshRenderer>()) {
        if (!r->material) continue;
        auto bright = std::make_shared<Material>(*r->material);
        const glm::vec4 base = bright->BaseColor();
        // A base channel of 1 with no emission gets max(0, 0.35) plus the glow, so red becomes
        // 0.35 + 0.45 = 0.8.
        bright->SetEmission(glm::vec4(glm::max(glm::vec3(bright->Emission()), glm::vec3(base) * 0.35f) + glow, 1.0f));
        swapped_.push_back({r, r->material});
        r->material = std::move(bright);
    }
}

void InteractionHighlight::OnDisable() { Restore(); }

}  // namespace rs
