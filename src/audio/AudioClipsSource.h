#pragma once
// The scene's clip holder: callers take clips from here and hand them to the SoundManager.
#include "core/Game.h"
#include "platform/audio/AudioSource.h"

class AudioClipsSource : public Component {
public:
    AudioClipPtr MainMenuClip;
    AudioClipPtr LevelSelectionClip;
    AudioClipPtr GamePlayClip;
    AudioClipPtr ButtonClick;
    AudioClipPtr LevelFailedClip;
    AudioClipPtr LevelSuccessClip;
    AudioClipPtr Race;
    AudioClipPtr CarBrake;
    AudioClipPtr TimesUP;
    AudioClipPtr CheckPoint;
    AudioClipPtr Nos;
    AudioClipPtr Enginge;
    AudioClipPtr GasFillSound;
    AudioClipPtr GasFillCompleteSound;
    AudioClipPtr CoinsAddSound;
    AudioClipPtr Negative;
    Ref<AudioSource> ButtonClickAudio;
    static inline Ref<AudioClipsSource> Instance;

    // The first live holder registers; a later one leaves the slot alone and outlives its scene.
    void Awake() override;
    void OnButtonPressed() {}
};
