/*
 * Turns a component's play calls into device voices and keeps their ids: one main voice and a list
 * of one-shots with their scales. Voices run and end inside the device, so the ids here may
 * outlive them; the device ignores such ids, and SyncVoices clears ended one-shots. Play and
 * PlayOneShot need an active, enabled source, while stopping, pausing and the queries also cope
 * with an engine that has no audio service.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace rs {

Audio* AudioSource::Service() const { return &Audio::Of(engine()); }

// The product may pass 1, and the device clamps it: volume 1, scale 2 and group gain 0.3 give 0.6,
// but with group gain 0.7 the 1.4 becomes 1.
float AudioSource::Gain(Audio& audio, float scale) const {
    const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    return v * scale * audio.mixer().GroupGain(outputAudioMixerGroup);
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning("AudioSource{} on '{}': cannot {} while the source is disabled or its object inactive",
                 name.empty() ? "" : " " + name, gameObject().name, what);
    return false;
}

void AudioSource::Awake() { Service()->Register(*this); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    Audio& audio = *Service();
    // The old main voice is cut even when there is no new clip to play; one-shots carry on.
    audio.device().Stop(voice_);
    voice_ = 0;
    if (!clip) return;
    // The id stays 0 when a clip that does not loop is not ready yet.
    voice_ = audio.device().Play(clip, loop, Gain(audio, 1.0f));
}

void AudioSource::Stop() {
    Audio* audio = engine().Get<Audio>();
    if (!audio) return;
    audio->device().Stop(voice_);
    voice_ = 0;
    for (const Shot& s : shots_) audio->device().Stop(s.id);
    shots_.clear();
}

void AudioSource::Pause() {
    if (Audio* audio = engine().Get<Audio>()) {
        audio->device().Pause(voice_);
        for (const Shot& s : shots_) audio->device().Pause(s.id);
    }
}

void AudioSource::UnPause() {
    if (Audio* audio = engine().Get<Audio>()) {
        audio->device().Resume(voice_);
        for (const Shot& s : shots_) audio->device().Resume(s.id);
    }
}

void AudioSource::PlayOneShot(AudioClipPtr shot, float volumeScale) {
    if (!shot) {
        Log::Warning("AudioSource{} on '{}': PlayOneShot was called without a clip", name.empty() ? "" : " " + name,
                     gameObject().name);
        return;
    }
    if (!CanPlay("play a one-shot")) return;
    Audio& audio = *Service();
    // Negative scales become 0, but there is no upper limit, so a one-shot can be louder than the
    // source's volume alone.
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    // The scale is kept beside the id so that SyncVoices can work the gain out afresh when the
    // volume or mixer changes. A skipped play returns 0 and is not recorded.
    if (VoiceId id = audio.device().Play(std::move(shot), false, Gain(audio, scale))) shots_.push_back({id, scale});
}

bool AudioSource::isPlaying() const {
    Audio* audio = engine().Get<Audio>();
    if (!audio) return false;
    if (audio->device().IsPlaying(voice_)) return true;
    return std::any_of(shots_.begin(), shots_.end(), [&](const Shot& s) { return audio->device().IsPlaying(s.id); });
}

// Looks at the main voice alone; paused one-shots do not make the source paused.
bool AudioSource::isPaused() const {
    Audio* audio = engine().Get<Audio>();
    return audio && audio->device().IsPaused(voice_);
}

float AudioSource::time() const {
    Audio* audio = engine().Get<Audio>();
    return audio ? static_cast<float>(audio->device().Position(voice_)) : 0.0f;
}

float AudioSource::outputGain() const {
    Audio* audio = engine().Get<Audio>();
    return audio ? audio->device().Gain(voice_) : 0.0f;
}

void AudioSource::SyncVoices(Audio& audio) {
    AudioDevice& device = audio.device();
    // Most sources are silent most frames; their mixer group's gain is not worth looking up.
    if (device.IsPlaying(voice_) || device.IsPaused(voice_)) device.SetGain(voice_, Gain(audio, 1.0f));
    // Paused one-shots are neither playing nor ended, so both tests are needed to keep them for
    // UnPause.
    shots_.erase(std::remove_if(shots_.begin(), shots_.end(),
                                [&](const Shot& s) { return !device.IsPlaying(s.id) && !device.IsPaused(s.id); }),
                 shots_.end());
    for (const Shot& s : shots_) device.SetGain(s.id, Gain(audio, s.scale));
}

}  // namespace rs
