#pragma once
#include "core/Game.h"
#include "platform/vehicles/CarDriver.h"

// Drives the car it sits on from the "Horizontal" and "Vertical" axes, every physics step.
class CarControl : public Component {
    Ref<CarDriver> m_Car;

public:
    void Awake() override;
    void FixedUpdate() override;
};
