#pragma once
// Keeps a UI element clear of the ads on screen: each frame it compares the element's own
// place (as its builder set it) with the areas the ad canvas reports covered (the top banner
// strip, the medium rectangle's corner) and, where they meet, moves the element down, or to
// the left, just far enough to clear them; it goes back when the ad goes. Where the left has
// no room (a tall phone screen, whose ad spans the width) a leftward element moves down. An element that
// `follows` another moves with it as well, so a column stays a column.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <glm/glm.hpp>

namespace rs {

class RectTransform;

class AvoidAds : public Component {
public:
    enum class Away { Down, Left };
    Away away = Away::Down;
    float margin = 12.0f;  // canvas units between the element and the ad
    Ref<AvoidAds> follows;

    // How far the element is moved now, canvas units (down or left).
    float shift() const { return shift_; }
    bool movedDown() const { return down_; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Apply(float shift, bool down);
    Ref<RectTransform> rect_;
    glm::vec2 home_{0.0f};
    float shift_ = 0.0f;
    bool down_ = true;  // the direction of the shift now
    bool started_ = false;
};

}  // namespace rs
