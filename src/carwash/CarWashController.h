#pragma once
// On every customer car: hands its cleanliness counter to the bay's measure when enabled,
// reacts to the ends of its paths, and shows the complete button once it is 20 % clean.
#include "core/Game.h"
#include "platform/paint/ChangeCounter.h"

class CarWashController : public Component {
public:
    float AccuracyMultiple = 1.0f;
    Ref<rs::ChangeCounter> CounterObj;
    Ref<GameObject> Happyemoji;
    Ref<GameObject> Unsatisfactory;
    Ref<GameObject> Angry;

    void CarReadyToWash();
    void OnEnable() override;
    void Update() override;

    bool buttonShown() const { return flag; }

private:
    bool flag = false;
};
