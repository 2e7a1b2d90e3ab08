#pragma once
// A self-contained player with its own sound and music toggles. No game code calls it; a
// scene may hold one and bind its toggles to buttons. The toggle flags live for the run only.
#include <string>

#include "audio/AudioClipsSource.h"

class AudioManager : public AudioClipsSource {
public:
    static inline Ref<AudioManager> Instance;
    // Button pictures, by sprite name, for the toggles.
    std::string SoundBtnEnabledImage;
    std::string SoundBtnDisabledImage;
    std::string MusicBtnEnabledImage;
    std::string MusicBtnDisabledImage;
    Ref<AudioSource> SfxSource;
    Ref<AudioSource> SoundSource;
    static inline bool IsSoundOn = true;
    static inline bool IsMusicOn = true;

    // Claims the slot and survives scene loads, or removes a later copy; never the clip holder's slot.
    void Awake() override;

    void PlaySingleBg(AudioClipPtr clip, float v, bool loop);
    void PlaySingleSfx(AudioClipPtr clip, float v);
    void PlayOnShot(AudioClipPtr clip, float v, Ref<AudioSource> source);
    void StopSingle();
    void StopSFx();
    void StopExtraSFx(Ref<AudioSource> source);
    void ResumeBgSound();
    void SoundToggling(Ref<GameObject> button);
    void MusicToggling(Ref<GameObject> button);

private:
    friend class AudioManagerTest;

    void setAudioPref(AudioSource& source, const AudioClipPtr& clip, bool loop, float volume);
    Ref<AudioSource> CheckNullAudioSource(Ref<AudioSource> audio, bool is3D);
    void ShowPicture(const Ref<GameObject>& button, const std::string& picture);
};
