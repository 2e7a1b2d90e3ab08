#pragma once
#include "core/Game.h"

// Mouse look: tilts this object (the head camera) and turns `fp` (the body) left and right.
class CamMovement : public Component {
    float mousespeed = 100.0f;

public:
    Ref<Transform> fp;

    void Start() override;
    void Update() override;

private:
    float xRotation = 0.0f;  // degrees, positive looks down
};
