#pragma once
#include "core/Game.h"

// A cover that hides itself `seconds` of real time after each time it is shown, whatever the
// time scale and whichever screen is up meanwhile: it keeps its own clock.
class DeactivateWithRealTime : public Component {
public:
    float seconds = 0.35f;

    void OnEnable() override { shownFor_ = 0.0f; }
    void Update() override {
        shownFor_ += engine().time().unscaledDeltaTime;
        if (shownFor_ >= seconds) gameObject().SetActive(false);
    }

private:
    float shownFor_ = 0.0f;
};
