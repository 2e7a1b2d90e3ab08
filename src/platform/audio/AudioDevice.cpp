/*
 * Keeps the list of voices and moves their clocks, telling the backend through the StartVoice,
 * StopVoice, HoldVoice and GainVoice hooks. Play adds a voice, Advance moves it on and removes it
 * at its end, and the other calls look it up by id. A voice is held for either of two reasons, its
 * own pause or the pause of all output, and the hooks are called so that lifting one does not undo
 * the other.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/engine/Log.h"

namespace rs {

namespace {

// Frame times are sums of float steps; this keeps "exactly at the clip's end" from slipping a frame.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

AudioDevice::~AudioDevice() = default;

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioDeviceOptions& options) {
    if (options.headless) {
        Log::Info("Audio: headless, sounds are silent");
        return std::make_unique<SilentAudioDevice>();
    }
    if (auto sdl = SdlAudioDevice::TryOpen()) return sdl;
    return std::make_unique<SilentAudioDevice>();
}

AudioDevice::Voice* AudioDevice::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioDevice::Voice* AudioDevice::Find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

VoiceId AudioDevice::Play(AudioClipPtr clip, bool loop, float gain) {
    if (!clip) {
        Log::Warning("AudioDevice: asked to play a missing clip");
        return 0;
    }
    if (!clip->ready() && !loop) return 0;
    Voice v;
    v.id = nextId_++;
    // When the counter wraps past its largest value it skips 0, which stands for no voice.
    if (nextId_ == 0) nextId_ = 1;
    v.clip = std::move(clip);
    v.loop = loop;
    // NaN is replaced first because std::clamp would let it through.
    v.gain = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
    voices_.push_back(std::move(v));
    Voice& added = voices_.back();
    added.waiting = !added.clip->ready();
    if (added.waiting) return added.id;
    StartVoice(added);
    // A voice started while all output is paused has to be held at once, or it would sound until
    // the next PauseAll.
    if (allPaused_) HoldVoice(added, true);
    return added.id;
}

// The hook runs before the erase, while the voice still has its backend channel. Later voices move
// down one index, which callers that loop must allow for.
void AudioDevice::End(std::size_t index) {
    StopVoice(voices_[index]);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

void AudioDevice::Stop(VoiceId id) {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].id == id) {
            End(i);
            return;
        }
    }
}

void AudioDevice::StopAll() {
    while (!voices_.empty()) End(voices_.size() - 1);
}

void AudioDevice::Pause(VoiceId id) {
    if (Voice* v = Find(id); v && !v->paused) {
        v->paused = true;
        // Under a global pause the voice is already held, so just its own flag changes;
        // PauseAll(false) then leaves it held.
        if (!allPaused_) HoldVoice(*v, true);
    }
}

void AudioDevice::Resume(VoiceId id) {
    if (Voice* v = Find(id); v && v->paused) {
        v->paused = false;
        if (!allPaused_) HoldVoice(*v, false);
    }
}

void AudioDevice::SetGain(VoiceId id, float gain) {
    if (Voice* v = Find(id)) {
        const float g = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
        if (g != v->gain) {
            v->gain = g;
            GainVoice(*v);
        }
    }
}

bool AudioDevice::IsPlaying(VoiceId id) const {
    const Voice* v = Find(id);
    return v && !v->paused;
}

bool AudioDevice::IsPaused(VoiceId id) const {
    const Voice* v = Find(id);
    return v && v->paused;
}

double AudioDevice::Position(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->position : 0.0;
}

float AudioDevice::Gain(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->gain : 0.0f;
}

void AudioDevice::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (allPaused_ || !(seconds > 0)) return;
    for (std::size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        if (v.waiting) {
            // A loop whose clip has become ready starts at position 0 and begins to move with the
            // next Advance.
            if (v.clip->ready()) {
                v.waiting = false;
                StartVoice(v);
                if (v.paused) HoldVoice(v, true);
            }
        } else if (!v.paused) {
            const double length = v.clip->length();
            v.position += seconds;
            if (v.loop) {
                // A 2 s loop at 1.5 s moved on by 1 s lands at 0.5 s. An empty clip stays at 0,
                // since fmod by zero gives NaN.
                v.position = length > 0 ? std::fmod(v.position, length) : 0.0;
            } else if (v.position + kTimeTolerance >= length) {
                End(i);
                // The next voice has moved into slot i, so i must not be raised, and v no longer
                // refers to the ended voice.
                continue;
            }
        }
        ++i;
    }
}

void AudioDevice::PauseAll(bool paused) {
    if (paused == allPaused_) return;
    allPaused_ = paused;
    for (Voice& v : voices_)
        if (!v.paused) HoldVoice(v, paused);
}

std::vector<float> AudioDevice::MixDown(double seconds) const {
    // Half a second gives 22050 frames, so 44100 interleaved floats.
    const std::size_t frames = seconds > 0 ? static_cast<std::size_t>(seconds * AudioClip::kSampleRate) : 0;
    std::vector<float> out(frames * 2, 0.0f);
    for (const Voice& v : voices_) {
        if (v.paused || v.waiting || allPaused_) continue;
        const AudioClip& clip = *v.clip;
        const std::size_t length = clip.frames();
        if (length == 0) continue;
        const int channels = clip.channels();
        std::size_t at = static_cast<std::size_t>(v.position * AudioClip::kSampleRate);
        // A sample of 16384 at gain 0.5 adds 0.25. Sums are not clamped, so several loud voices
        // can pass 1.
        const float scale = v.gain / 32768.0f;
        for (std::size_t i = 0; i < frames; ++i, ++at) {
            if (at >= length) {
                if (!v.loop) break;
                at = 0;
            }
            const float l = clip.Sample(at, 0) * scale;
            const float r = channels == 2 ? clip.Sample(at, 1) * scale : l;
            out[2 * i] += l;
            out[2 * i + 1] += r;
        }
    }
    return out;
}

}  // namespace rs
