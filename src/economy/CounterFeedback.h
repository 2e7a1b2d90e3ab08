#pragma once
// Lets the player see a HUD counter change where it lands: when the counter's label takes a
// new number, the number shown counts up (or down) to it over a moment and a short "+56" or
// "−145" floats up from beside its digits (never over them) and fades. The label itself keeps the text its writers gave it;
// while counting it is drawn through `shown`, a copy laid over it.
#include <functional>

#include "core/Game.h"

namespace rs {
class Text;
}

class CounterFeedback : public Component {
public:
    Ref<rs::Text> counter;
    Ref<rs::Text> shown;
    Ref<rs::Text> floater;
    float countSeconds = 0.6f;  // real time, so a slowed or paused game still shows it
    float floatSeconds = 1.2f;
    float floatRise = 60.0f;    // canvas units
    float floatGap = 18.0f;     // canvas units between the counter's digits and the float
    // Called with each change (new minus old) as it begins to show: the builder's sound.
    std::function<void(int)> onChange;

    void Start() override;
    void LateUpdate() override;

private:
    bool Read(int& value) const;
    int from_ = 0, to_ = 0, last_ = 0;
    float counting_ = -1.0f;  // seconds into the count; below 0 when still
    float floating_ = -1.0f;
    glm::vec2 floatHome_{0.0f};
    glm::vec2 floatStart_{0.0f};
    glm::vec4 counterColour_{1.0f};
    bool known_ = false;
};
