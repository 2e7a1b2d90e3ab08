#pragma once
// The mart's sliding door: opens while the player or a customer is near it, closes after.
// Its animator's bool "Open" slides the two leaves; the chime plays as it starts to open.
#include <cstdint>
#include <vector>

#include "core/Game.h"

namespace rs {
class Animator;
class AudioSource;
}  // namespace rs

class CustomerController;

class MartDoor : public Component {
public:
    Ref<rs::Animator> animator;
    Ref<rs::AudioSource> chime;
    Ref<Transform> player;
    float openDistance = 2.6f;

    void Update() override;

private:
    // The customers, found again only after the hierarchy changed, not by a scene walk a frame.
    std::vector<Ref<CustomerController>> customers_;
    std::uint64_t customersVersion_ = 0;
};
