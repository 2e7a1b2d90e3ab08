#pragma once
#include "core/Game.h"

namespace rs {
class Text;
}

// Claims its slot and holds two labels and their timers; nothing else reads it.
class TimeHandler : public Component {
public:
    static inline Ref<TimeHandler> Instance;

    Ref<rs::Text> Showtime;
    Ref<rs::Text> WatchTime;
    float timeLeft = 0.0f;
    float WatchTimeLeft = 0.0f;
    bool TimeCompleteFlag = false;

    void Awake() override {
        if (!Instance) Instance = this;
    }
};
