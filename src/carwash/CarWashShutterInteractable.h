#pragma once
// The wash bay's roller shutter: using it opens or closes the car-wash service.
#include "core/Game.h"
#include "platform/audio/AudioSource.h"
#include "platform/interaction/ActivateInteractable.h"

class CarWashShutterInteractable : public rs::ActivateInteractable {
public:
    Ref<rs::AudioSource> shutterSound;

    void activate() override;
};
