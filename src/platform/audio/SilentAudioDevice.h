#pragma once
// No output at all: headless runs, machines without a sound device, and tests. Voices keep
// their state and timing all the same.
#include "platform/audio/AudioDevice.h"

namespace rs {

class SilentAudioDevice final : public AudioDevice {
public:
    const char* backendName() const override { return "silent"; }
};

}  // namespace rs
