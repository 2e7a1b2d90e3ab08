#pragma once
// A sound source on an object: one main voice (Play, looping or not) plus any number of
// one-shots on top (PlayOneShot). Its output gain is `volume` times the gain of its mixer
// group; with no group it bypasses the mixer. Disabling the component or deactivating its
// object stops it; enabling it plays the clip again when `playOnAwake` is set.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/engine/Component.h"

namespace rs {

class Audio;

class AudioSource : public Component {
public:
    std::string name;  // a label for log lines and tools; the object keeps its own name
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1.0f;  // 0..1
    bool playOnAwake = true;
    std::string outputAudioMixerGroup;  // a group of the mixer; empty: not routed
    float spatialBlend = 0.0f;          // 0 flat, 1 fully spatial; kept for the scene, not rendered

    // Starts `clip` from its beginning, cutting off what the main voice was playing.
    void Play();
    // Stops the main voice and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `shot` once on top of whatever the source plays, at `volumeScale` of its volume.
    void PlayOneShot(AudioClipPtr shot, float volumeScale = 1.0f);

    // True while the main voice or a one-shot plays (paused ones do not count).
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the main voice's clip; 0 when it is not playing or paused.
    float time() const;
    // The gain the device gives the main voice (volume times mixer group); 0 when silent.
    float outputGain() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Once a frame, from the audio service: applies volume and mixer changes, drops ended one-shots.
    void SyncVoices(Audio& audio);

private:
    Audio* Service() const;
    bool CanPlay(const char* what) const;
    float Gain(Audio& audio, float scale) const;

    VoiceId voice_ = 0;
    struct Shot {
        VoiceId id;
        float scale;
    };
    std::vector<Shot> shots_;
};

}  // namespace rs
