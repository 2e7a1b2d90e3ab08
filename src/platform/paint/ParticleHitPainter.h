#pragma once
// Paints where particles land: on each collision of this object's particle system with a
// collider whose object (or an ancestor) has a PaintableSurface, the brush stamps there.
// `RaycastCheck` gates it: while clear, collisions paint nothing.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace rs {

class PaintSphere;
class ParticleSystem;
struct ParticleCollision;

class ParticleHitPainter : public Component {
public:
    Ref<PaintSphere> brush;
    bool RaycastCheck = true;
    // Stamps painted so far (diagnostics, benchmarks).
    long stamps = 0;

    void OnEnable() override;
    void OnDisable() override;
    // What a collision does; public so tools can replay hits.
    void HandleCollision(const ParticleCollision& hit);

private:
    Ref<ParticleSystem> system_;
    int listener_ = 0;
};

}  // namespace rs
