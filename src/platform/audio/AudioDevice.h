#pragma once
// Where sounds go. The device keeps every playing voice's state and clock itself, advanced
// by the caller's real time, so play state and timing are the same whether a backend makes
// sound (SdlAudioDevice) or not (SilentAudioDevice): a non-looping voice stops being
// playing once the caller has advanced its clip's length, a looping one plays until stopped.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rs {

using VoiceId = std::uint32_t;  // 0 never names a voice

struct AudioDeviceOptions {
    bool headless = false;  // never try the sound device
};

class AudioDevice {
public:
    virtual ~AudioDevice();

    // The SDL mixer backend; the silent one when headless or when no sound device opens
    // (reported in one log line).
    static std::unique_ptr<AudioDevice> Open(const AudioDeviceOptions& options = {});

    virtual const char* backendName() const = 0;

    // Starts `clip` from its beginning at linear `gain` (0..1). Gives 0 for a null clip.
    // A clip that is not ready yet: a loop waits and starts from its beginning once the clip
    // is ready (it counts as playing meanwhile); a one-shot is skipped quietly (0), as a cue
    // heard late would be heard at the wrong moment.
    VoiceId Play(AudioClipPtr clip, bool loop, float gain);
    // Unknown or finished ids are ignored by every call below.
    void Stop(VoiceId id);
    void StopAll();
    void Pause(VoiceId id);
    void Resume(VoiceId id);
    void SetGain(VoiceId id, float gain);

    // Started, not yet finished or stopped, and not paused.
    bool IsPlaying(VoiceId id) const;
    bool IsPaused(VoiceId id) const;
    // Seconds into the clip (within the current pass of a loop); 0 for an unknown id.
    double Position(VoiceId id) const;
    float Gain(VoiceId id) const;
    int voiceCount() const { return static_cast<int>(voices_.size()); }

    // Moves every running voice on by `seconds` of real time and ends the finished ones.
    // Nothing moves while all output is paused.
    void Advance(double seconds);
    // Holds all output (the window lost focus); voices keep their state and position.
    void PauseAll(bool paused);
    bool allPaused() const { return allPaused_; }

    // What the device would put out over the next `seconds`, summed in software from every
    // sounding voice at its position and gain (loops wrap, one-shots end): interleaved stereo
    // floats at the clips' rate, full scale 1. For measuring a mix; nothing moves.
    std::vector<float> MixDown(double seconds) const;

protected:
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        bool loop = false;
        bool paused = false;
        bool waiting = false;  // a loop whose clip is not ready yet
        float gain = 1;
        double position = 0;
        int channel = -1;  // the backend's channel, if it has one
    };

    // Backend hooks; the silent backend leaves them all empty.
    virtual void StartVoice(Voice&) {}
    virtual void StopVoice(Voice&) {}
    // `held` is true when the voice must be silent in place: paused itself, or all output paused.
    virtual void HoldVoice(Voice&, bool /*held*/) {}
    virtual void GainVoice(Voice&) {}

    const std::vector<Voice>& voices() const { return voices_; }

private:
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void End(std::size_t index);

    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    bool allPaused_ = false;
};

}  // namespace rs
