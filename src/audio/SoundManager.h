#pragma once
// Every sound the game's own code starts: nine sources of its own, one per kind of sound,
// so a click never cuts off the music or the filling loop. Callers pass the clips in (from
// the scene's AudioClipsSource). The master switch, read from the store at creation, gates
// every play and stop request.
#include <string>

#include "core/Singleton.h"
#include "platform/audio/AudioSource.h"

class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr const char* SoundsSettingsKey = "sounds_settings_key";

    AudioClipPtr _defaultBGClip;

    bool EnableSounds() const { return _soundEnabled; }
    void EnableSounds(bool value);
    bool MusicEnabled() const { return _musicEnabled; }
    void MusicEnabled(bool value);
    bool EffectsEnabled() const { return _effectEnabled; }
    void EffectsEnabled(bool value);
    void EffectsVolume(float value);
    void MusicVolume(float value);
    AudioClipPtr DefaultBGClip() const { return _defaultBGClip; }
    void DefaultBGClip(AudioClipPtr clip) { _defaultBGClip = std::move(clip); }

    void Awake() override;

    void PlayBackgroundMusic(AudioClipPtr clip);
    void StopBackgroundMusic(AudioClipPtr clip);
    void PlayWinningMusic(AudioClipPtr clip);
    void StopWinningMusic(AudioClipPtr clip);
    void ButtonSoundPlay(AudioClipPtr clip);
    void SpecialButtonSoundPlay(AudioClipPtr clip);
    void GasFillingSoundPlay(AudioClipPtr clip);
    void GasFillingSoundStop(AudioClipPtr clip);
    void GasFillingSoundCompletePlay(AudioClipPtr clip);
    void CoinsAddSoundPlay(AudioClipPtr clip);
    void NegativeSoundPlay(AudioClipPtr clip);
    void PlayEffect(AudioClipPtr clip);
    void PlayVocal(AudioClipPtr clip);
    void PlayEffect(AudioClipPtr clip, bool status);
    void StopEffect(AudioClipPtr clip);

    void Play();
    bool IsEffectsPlaying() const;
    void Pause() { EnableSounds(false); }
    void Resume() { EnableSounds(true); }

    Ref<AudioSource> negativeSound;

private:
    friend class SoundManagerTest;

    bool Gated(const AudioClipPtr& clip) const { return !_soundEnabled || !clip; }
    void SetClipAndPlay(AudioSource& source, AudioClipPtr clip, bool loops);
    void SetClipAndStop(AudioSource& source, AudioClipPtr clip);
    void PersistSetting();

    bool _soundEnabled = true;
    bool _effectEnabled = true;
    bool _musicEnabled = true;
    Ref<AudioSource> _BGAudioSource;
    Ref<AudioSource> _FGAudioSource;
    Ref<AudioSource> _ButtonClick;
    Ref<AudioSource> _SpecialButtonClick;
    Ref<AudioSource> GasFilling;
    Ref<AudioSource> GasFillComplete;
    Ref<AudioSource> CoinsAdd;
    Ref<AudioSource> _WinningSound;
    float _effectsVolume = 0.0f;
    float _musicVolume = 0.0f;
};
