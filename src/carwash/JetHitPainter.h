#pragma once
// The jet's particle-hit painter as the game uses it: painting opens in windows of 2 s of
// game time with 0.1 s gaps between them (CallSpawner), from the first frame on.
#include "core/Game.h"
#include "platform/engine/Routine.h"
#include "platform/paint/ParticleHitPainter.h"

class JetHitPainter : public rs::ParticleHitPainter {
public:
    // The first one created claims it.
    static inline Ref<JetHitPainter> Instance;

    JetHitPainter() { RaycastCheck = false; }
    void Awake() override {
        if (!Instance) Instance = this;
    }
    // A rig switched off drops the routine; it starts afresh when the rig comes back.
    void OnEnable() override {
        running_ = false;
        RaycastCheck = false;
        ParticleHitPainter::OnEnable();
    }
    void Update() override;
    bool gateRunning() const { return running_; }

private:
    Routine CallSpawner();
    bool running_ = false;
};
