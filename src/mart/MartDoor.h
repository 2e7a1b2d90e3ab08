#pragma once
// The mart's sliding door: opens while the player or a customer is near it, closes after.
// Its animator's bool "Open" slides the two leaves; the chime plays as it starts to open.
#include "core/Game.h"

namespace rs {
class Animator;
class AudioSource;
}  // namespace rs

class MartDoor : public Component {
public:
    Ref<rs::Animator> animator;
    Ref<rs::AudioSource> chime;
    Ref<Transform> player;
    float openDistance = 2.6f;

    void Update() override;
};
