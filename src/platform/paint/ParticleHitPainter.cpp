/*
 * Connects a particle system's collisions to a brush. While enabled, it listens to the system on
 * its own object; each hit is passed to HandleCollision, which finds a surface near the struck
 * object and stamps it.
 */
#include "platform/paint/ParticleHitPainter.h"

#include "platform/engine/GameObject.h"
#include "platform/paint/PaintSphere.h"
#include "platform/paint/PaintableSurface.h"
#include "platform/particles/ParticleSystem.h"

namespace rs {

void ParticleHitPainter::OnEnable() {
    system_ = gameObject().GetComponent<ParticleSystem>();
    if (ParticleSystem* s = system_.get())
        listener_ = s->AddCollisionListener([self = Ref<ParticleHitPainter>(this)](const ParticleCollision& hit) {
            // The callback holds a Ref, not a bare pointer, so a hit reported after this painter
            // is destroyed or disabled is ignored.
            if (ParticleHitPainter* p = self.get(); p && p->enabled()) p->HandleCollision(hit);
        });
}

void ParticleHitPainter::OnDisable() {
    if (ParticleSystem* s = system_.get()) s->RemoveCollisionListener(listener_);
    listener_ = 0;
}

void ParticleHitPainter::HandleCollision(const ParticleCollision& hit) {
    if (!RaycastCheck) return;
    PaintSphere* b = brush.get();
    if (!b) return;
    GameObject* target = hit.gameObject.get();
    if (!target) return;
    // The collider may sit on the painted body, on one of its parents, or above the body.
    PaintableSurface* surface = target->GetComponentInParent<PaintableSurface>();
    // Children are searched only when neither the object nor a parent has a surface.
    if (!surface) surface = target->GetComponentInChildren<PaintableSurface>();
    if (!surface) return;
    b->Stamp(*surface, hit.point);
    ++stamps;
}

}  // namespace rs
