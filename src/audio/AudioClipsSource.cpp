/*
 * Claims the shared slot, or persists if it is taken.
 */
#include "audio/AudioClipsSource.h"
#include "platform/engine/Engine.h"

void AudioClipsSource::Awake() {
    if (!Instance) {
        Instance = this;
    } else {
        DontDestroyOnLoad(gameObject());
    }
}
