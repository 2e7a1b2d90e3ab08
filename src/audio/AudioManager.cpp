/*
 * Plays music and effects through one source each, created on first use as children of this
 * object. Each play call writes the clip and settings to its source first, then starts it only if
 * the matching static flag is on. The toggles change those flags and announce the button's new
 * picture.
 */
#include "audio/AudioManager.h"
#include "platform/engine/Engine.h"

namespace {

// The flags are "true when the type is first used": a new engine (a test) starts them afresh.
const bool kResetsRegistered = [] {
    StaticResets::Add([] {
        AudioManager::IsSoundOn = true;
        AudioManager::IsMusicOn = true;
    });
    return true;
}();

}  // namespace

void AudioManager::Awake() {
    // The first manager survives scene changes, and a later copy destroys its own object, so the
    // sources are not duplicated.
    if (!Instance) {
        Instance = this;
        DontDestroyOnLoad(gameObject());
    } else {
        Destroy(&gameObject());
    }
}

// An existing source is returned unchanged, so `is3D` affects only a newly created one. Callers
// store the result to avoid creating another child next time.
Ref<AudioSource> AudioManager::CheckNullAudioSource(Ref<AudioSource> audio, bool is3D) {
    if (audio) return audio;
    GameObject* holder = GameObject::Create("New Game Object", &gameObject());
    AudioSource* created = holder->AddComponent<AudioSource>();
    if (is3D) created->spatialBlend = 1.0f;
    return created;
}

void AudioManager::setAudioPref(AudioSource& source, const AudioClipPtr& clip, bool loop, float volume) {
    // Renames the source's object after its clip. A null clip leaves the name alone but still
    // clears the source's clip.
    if (clip) source.gameObject().name = clip->name();
    source.playOnAwake = true;
    source.loop = loop;
    source.volume = volume;
    source.clip = clip;
}

void AudioManager::PlaySingleBg(AudioClipPtr clip, float v, bool loop) {
    SoundSource = CheckNullAudioSource(SoundSource, false);
    if (IsMusicOn) {
        setAudioPref(*SoundSource, clip, loop, v);
        // A non-zero time means playback had already begun, so it is resumed and not started over.
        if (SoundSource->time() == 0.0f) {
            SoundSource->Play();
        } else {
            SoundSource->UnPause();
        }
    } else {
        // Muted music still receives its clip, so MusicToggling has something to play later.
        // Looping is forced on here, whatever `loop` says.
        setAudioPref(*SoundSource, clip, true, v);
    }
}

void AudioManager::PlaySingleSfx(AudioClipPtr clip, float v) {
    SfxSource = CheckNullAudioSource(SfxSource, false);
    if (IsSoundOn) {
        setAudioPref(*SfxSource, clip, false, v);
        // An effect that is still sounding is not started again.
        if (!SfxSource->isPlaying()) SfxSource->Play();
    } else {
        setAudioPref(*SfxSource, clip, true, v);
    }
}

void AudioManager::PlayOnShot(AudioClipPtr, float, Ref<AudioSource> source) {
    if (!IsSoundOn) return;
    source = CheckNullAudioSource(source, false);
    if (!source->isPlaying()) source->Play();
}

void AudioManager::StopSingle() {
    // Pausing keeps the position, which PlaySingleBg relies on to resume.
    if (SoundSource && SoundSource->isPlaying()) SoundSource->Pause();
}

void AudioManager::StopSFx() {
    if (SfxSource) SfxSource->Stop();
}

void AudioManager::StopExtraSFx(Ref<AudioSource> source) {
    if (source) source->Stop();
}

void AudioManager::ResumeBgSound() {
    if (IsSoundOn && SoundSource && !SoundSource->isPlaying()) SoundSource->Play();
}

void AudioManager::SoundToggling(Ref<GameObject> button) {
    // Only the flag changes: a sound already playing runs on, and later play calls see the new
    // value.
    IsSoundOn = !IsSoundOn;
    ShowPicture(button, IsSoundOn ? SoundBtnEnabledImage : SoundBtnDisabledImage);
}

void AudioManager::MusicToggling(Ref<GameObject> button) {
    if (IsMusicOn) {
        IsMusicOn = false;
        StopSingle();
        ShowPicture(button, MusicBtnDisabledImage);
    } else {
        IsMusicOn = true;
        // Restarts the source directly, using the clip and settings last written to it.
        if (SoundSource && !SoundSource->isPlaying()) SoundSource->Play();
        ShowPicture(button, MusicBtnEnabledImage);
    }
}

// The UI kit's Image is not in the platform yet; until it is, the picture is only announced.
void AudioManager::ShowPicture(const Ref<GameObject>& button, const std::string& picture) {
    if (button) Log::Info("AudioManager: '{}' shows '{}'", button->name, picture);
}
