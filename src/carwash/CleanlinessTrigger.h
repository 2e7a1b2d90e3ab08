#pragma once
// Calls the level's AlmostCleaned once its parts are clean enough.
#include "carwash/UIManager.h"
#include "core/Game.h"
#include "platform/paint/ChangeCounterText.h"

class CleanlinessTrigger : public Component {
public:
    Ref<rs::ChangeCounterText> counter;
    Ref<UIManager> screen;
    // Percent clean at which the done button shows.
    float threshold = 70.0f;

    void Update() override {
        if (fired_ || !counter || !screen || counter->percent2 < threshold) return;
        fired_ = true;
        screen->AlmostCleaned();
    }
    bool fired() const { return fired_; }

private:
    bool fired_ = false;
};
