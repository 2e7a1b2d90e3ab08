#pragma once
#include "controls/FixedTouchField.h"
#include "core/Game.h"

// Turns this object about the world's up axis as a finger drags over `TouchField`.
class rotate : public Component {
public:
    Ref<FixedTouchField> TouchField;
    float CameraAngleY = 0.0f;

    void Start() override { CameraAngleY = 0.0f; }
    void Update() override;
};
