#pragma once
// A small synthesiser kit for sounds made in code rather than loaded from files: oscillators
// with envelopes and a filter, filtered noise, a room reverb, a ping-pong echo, a drum kit
// and the loop-making steps. Everything is deterministic (noise has fixed seeds), so a
// recipe renders the same samples on every run and machine.
//
// Loops are made seamless either by folding the sound that rings past the loop end back onto
// its start (music: the steady state of a repeating piece) or by cross-fading the end into
// the start (stationary noise beds).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rs::synth {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kPi = 3.14159265358979323846f;

std::size_t Frames(double seconds);
float MidiHz(float note);
// A table sine; `cycles` is the phase in cycles, any value.
float Sine(float cycles);

// Time in seconds of a beat position at a tempo.
struct Tempo {
    double bpm;
    double operator()(double beats) const { return beats * 60.0 / bpm; }
};

// White noise from a fixed seed, so every render is identical.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(static_cast<std::int32_t>(state_)) * (1.0f / 2147483648.0f);
    }
    float Uniform(float lo, float hi) { return lo + (hi - lo) * 0.5f * (Next() + 1.0f); }

private:
    std::uint32_t state_;
};

// Topology-preserving state-variable filter: stable under fast cutoff changes.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    void Set(float hz, float q);
    Out Run(float v0) {
        const float v3 = v0 - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return {v2, v1, v0 - k_ * v1 - v2};
    }

private:
    float a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1.414f, ic1_ = 0, ic2_ = 0;
};

struct Stereo {
    std::vector<float> l, r;
    explicit Stereo(std::size_t frames) : l(frames, 0.0f), r(frames, 0.0f) {}
    std::size_t size() const { return l.size(); }
    void Clear();
};

void Mix(Stereo& dst, const Stereo& src, float gain);

enum class Wave { Sine, Triangle, Saw, Square, Fm };

struct Patch {
    Wave wave = Wave::Sine;
    int voices = 1;            // unison voices, spread over `detuneCents`
    float detuneCents = 0;
    float spread = 0;          // stereo width of the unison voices, 0..1
    float attack = 0.005f;     // seconds, linear
    float decay = 0.3f;        // time constant towards `sustain`
    float sustain = 1;
    float release = 0.05f;     // seconds after note-off, to exact silence
    float cutoff = 0;          // low-pass in Hz; 0 leaves the tone unfiltered
    float cutoffEnv = 0;       // extra Hz at note start, decaying with `filterTau`
    float filterTau = 0.2f;
    float q = 0.707f;
    float fmRatio = 1, fmIndex = 0, fmFloor = 0, fmTau = 0.3f;  // index decays to the floor
    float vibRate = 0, vibCents = 0, vibDelay = 0;
    float pitchDrop = 0;       // f * (1 + pitchDrop * e^(-t/pitchTau)); negative rises into the note
    float pitchTau = 0.02f;
    float sineMix = 0, sineRatio = 1;  // an added sine partial
    float gain = 1;
};

// One note, or a chord of up to six notes sharing one envelope and one filter (far cheaper
// than filtering each note of a pad on its own). `panStep` spreads the chord's notes around
// `pan`, lowest note leftmost.
void AddTone(Stereo& out, double start, double dur, float hz, float vel, float pan, const Patch& p);
void AddChord(Stereo& out, double start, double dur, std::span<const float> hz, float vel, float pan, float panStep,
              const Patch& p);

enum class NoiseFilter { Low, Band, High };

struct NoisePatch {
    float attack = 0.001f;
    float decay = 0.05f;    // time constant of the fall after the attack
    float length = 0.2f;    // the last tenth fades to exact silence
    NoiseFilter mode = NoiseFilter::Band;
    float hz = 2000, q = 1;
    float sweepTo = 0;      // cutoff at the end of `length`, swept exponentially; 0 keeps `hz`
    float gain = 1;
};

void AddNoise(Stereo& out, double start, float vel, float pan, const NoisePatch& p, Noise& rng);

// A small Freeverb-style room (parallel damped combs into series all-passes), added as a send.
// The send is mono: the room takes the sum of both channels.
void AddReverb(std::span<const float> monoSend, Stereo& out, float wet, float room, float damp);
void AddReverb(const Stereo& send, Stereo& out, float wet, float room, float damp);
// Echoes alternate left and right; the feedback path is darkened so repeats recede.
void AddPingPong(const Stereo& send, Stereo& out, double delaySec, float feedback, float wet, float lpHz);

// The drum kit of the tunes: a pitch-dropped kick, a noise-and-body snare, a closed hat
// (a longer `decay` opens it).
void Kick(Stereo& out, double t, float vel);
void Snare(Stereo& out, double t, float vel, Noise& rng);
void Hat(Stereo& out, double t, float vel, float pan, Noise& rng, float decay = 0.018f);

// Removes DC (pitch-dropped sines leave some), so starting or stopping a clip never thumps.
void DcBlock(Stereo& s);
// Music loops: whatever rings past `loop` frames is added back onto the start, then cut.
void FoldTail(Stereo& s, std::size_t loop);
// Noise beds: the sound just past `loop` is faded out over the first `fade` frames while the
// bed fades in, so the last frame runs straight into the first.
void CrossfadeLoop(Stereo& s, std::size_t loop, std::size_t fade);

// Quantises to 16-bit PCM, scaled so the loudest sample sits at `peakDb` dBFS (never above
// -1 dBFS). A one-shot (not `loop`) is DC-blocked and its last 8 ms faded to silence first.
AudioClip ToClip(std::string name, Stereo& s, int channels, float peakDb, bool loop);

}  // namespace rs::synth
