#include "audio/AudioClipsSource.h"

void AudioClipsSource::Awake() {
    if (!Instance) {
        Instance = this;
    } else {
        DontDestroyOnLoad(gameObject());
    }
}
