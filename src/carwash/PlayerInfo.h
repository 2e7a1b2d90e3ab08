#pragma once
// One gun rig's parts: its brush, its jet, its splashes and the nozzle the rotate button turns.
#include "core/Game.h"
#include "platform/paint/PaintSphere.h"
#include "platform/particles/ParticleSystem.h"

class Particlehit;

class PlayerInfo : public Component {
public:
    Ref<rs::PaintSphere> paintType;
    Ref<rs::ParticleSystem> particles;
    Ref<Particlehit> particleHit;
    Ref<GameObject> GunParticle;
};
