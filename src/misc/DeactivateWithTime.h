#pragma once
#include "core/Game.h"

// A panel that hides itself `Timer` game seconds after each time it is shown. Every showing
// schedules its own hide; earlier ones are not cancelled.
class DeactivateWithTime : public Component {
public:
    int Timer = 0;

    void OnEnable() override { Invoke(&DeactivateWithTime::Hide, static_cast<float>(Timer)); }

private:
    void Hide() { gameObject().SetActive(false); }
};
