#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <span>

#include "platform/engine/Log.h"

namespace rs {
namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kPi = 3.14159265358979323846f;

std::size_t Frames(double seconds) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::llround(seconds * AudioClip::kSampleRate));
}

float MidiHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// Decaying envelopes would otherwise sink into denormals, which are a hundred times slower.
float Settle(float x) { return std::fabs(x) < 1e-7f ? 0.0f : x; }

float DecayCoef(float tau) { return std::exp(-1.0f / (std::max(tau, 1e-5f) * kRate)); }

// A table sine is several times cheaper than std::sin, and the music needs millions of them.
// Voices run on 32-bit fixed-point phases (a full cycle is 2^32), which wrap for free.
class SineTable {
public:
    static constexpr int kBits = 12;
    static constexpr int kSize = 1 << kBits;
    SineTable() {
        for (int i = 0; i <= kSize; ++i) table_[static_cast<std::size_t>(i)] = std::sin(2.0f * kPi * static_cast<float>(i) / kSize);
    }
    // `phase` in cycles, any value.
    float operator()(float phase) const {
        // Without SSE4.1 std::floor is a library call; this is the hot path of every voice.
        int whole = static_cast<int>(phase);
        if (phase < static_cast<float>(whole)) --whole;
        const float x = (phase - static_cast<float>(whole)) * kSize;
        const int i = std::min(static_cast<int>(x), kSize - 1);
        const float f = x - static_cast<float>(i);
        const float a = table_[static_cast<std::size_t>(i)];
        return a + (table_[static_cast<std::size_t>(i) + 1] - a) * f;
    }

    float operator()(std::uint32_t phase) const {
        const std::uint32_t i = phase >> (32 - kBits);
        const float f = static_cast<float>(phase & ((1u << (32 - kBits)) - 1)) * (1.0f / (1u << (32 - kBits)));
        const float a = table_[i];
        return a + (table_[i + 1] - a) * f;
    }

private:
    std::array<float, kSize + 1> table_{};
};

constexpr float kCycle = 4294967296.0f;  // one cycle in fixed-point phase
constexpr float kInvCycle = 1.0f / kCycle;

std::uint32_t PhaseInc(float cyclesPerSample) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(cyclesPerSample * kCycle));
}

const SineTable& Sin() {
    static const SineTable table;
    return table;
}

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
    void Set(float hz, float q) {
        hz = std::clamp(hz, 10.0f, 0.45f * kRate);
        const float g = std::tan(kPi * hz / kRate);
        k_ = 1.0f / std::max(q, 0.1f);
        a1_ = 1.0f / (1.0f + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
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
};

void Mix(Stereo& dst, const Stereo& src, float gain) {
    const std::size_t n = std::min(dst.size(), src.size());
    for (std::size_t i = 0; i < n; ++i) {
        dst.l[i] += src.l[i] * gain;
        dst.r[i] += src.r[i] * gain;
    }
}

// Constant-power pan that leaves a centred sound at unity on both sides.
void PanGains(float pan, float& gl, float& gr) {
    const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi * 0.25f;
    gl = std::cos(a) * 1.41421356f;
    gr = std::sin(a) * 1.41421356f;
}

float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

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

// Renders one note, or a chord of notes that share one envelope and one filter (far
// cheaper than filtering each note of a pad on its own).
template <Wave W>
void AddChordOf(Stereo& out, double start, double dur, const float* hz, const float* pans, int notes, float vel,
                const Patch& p) {
    const std::size_t s0 = Frames(start);
    if (s0 >= out.size() || notes <= 0) return;
    const std::size_t noteOff = Frames(dur);
    const std::size_t relFrames = std::max<std::size_t>(1, Frames(p.release));
    const std::size_t n = std::min(out.size() - s0, noteOff + relFrames);
    const SineTable& sine = Sin();

    constexpr int kMaxNotes = 6, kMaxUnison = 4;
    constexpr std::size_t kMaxVoices = kMaxNotes * kMaxUnison;
    notes = std::min(notes, kMaxNotes);
    const int unison = std::clamp(p.voices, 1, kMaxUnison);
    const std::size_t voices = static_cast<std::size_t>(notes * unison);
    std::array<std::uint32_t, kMaxVoices> phase{}, modPhase{}, inc{};
    std::array<float, kMaxVoices> baseInc{}, vl{}, vr{};
    std::array<std::uint32_t, kMaxNotes> partialPhase{}, partialInc{};
    std::array<float, kMaxNotes> partialBase{}, partialL{}, partialR{};
    for (int k = 0; k < notes; ++k) {
        const std::size_t ki = static_cast<std::size_t>(k);
        partialBase[ki] = hz[k] * p.sineRatio / kRate;
        PanGains(pans[k], partialL[ki], partialR[ki]);
        for (int u = 0; u < unison; ++u) {
            const std::size_t v = static_cast<std::size_t>(k * unison + u);
            const float spreadPos = unison == 1 ? 0.0f : 2.0f * static_cast<float>(u) / static_cast<float>(unison - 1) - 1.0f;
            baseInc[v] = hz[k] * std::exp2(p.detuneCents * spreadPos / 1200.0f) / kRate;
            PanGains(pans[k] + p.spread * spreadPos, vl[v], vr[v]);
            // Unison voices start out of phase so their sum does not spike at the onset.
            phase[v] = PhaseInc(std::fmod(0.37f * static_cast<float>(u) + 0.13f * static_cast<float>(k), 1.0f));
        }
    }
    const float amp = p.gain * vel / std::sqrt(static_cast<float>(unison));
    const std::uint32_t fmRatioQ = static_cast<std::uint32_t>(std::lround(p.fmRatio * 256.0f));

    const float attackInc = 1.0f / std::max(1.0f, p.attack * kRate);
    const float decayCoef = DecayCoef(p.decay);
    const float pitchCoef16 = std::pow(DecayCoef(p.pitchTau), 16.0f);
    const float fmCoef = DecayCoef(p.fmTau);
    const float cutCoef16 = std::pow(DecayCoef(p.filterTau), 16.0f);
    float level = 0, relStart = 0, pitchEnv = 1, fmIndex = p.fmIndex, cutEnv = 1, lfo = 0;
    bool attacking = true;
    Svf fl, fr;

    for (std::size_t i = 0; i < n; ++i) {
        float env;
        if (i < noteOff) {
            if (attacking) {
                level += attackInc;
                if (level >= 1.0f) {
                    level = 1.0f;
                    attacking = false;
                }
            } else {
                level = p.sustain + Settle((level - p.sustain) * decayCoef);
            }
            env = level;
            relStart = level;
        } else {
            const float x = std::min(1.0f, static_cast<float>(i - noteOff) / static_cast<float>(relFrames));
            env = relStart * (1.0f - x) * (1.0f - x);
        }

        // Pitch bends and vibrato move slowly enough to be applied per block of 16 frames.
        if ((i & 15u) == 0) {
            float bend = 1.0f + p.pitchDrop * pitchEnv;
            pitchEnv = Settle(pitchEnv * pitchCoef16);
            if (p.vibCents > 0) {
                const float t = static_cast<float>(i) * (1.0f / kRate);
                if (t > p.vibDelay) {
                    const float ramp = std::min(1.0f, (t - p.vibDelay) * 4.0f);
                    bend *= 1.0f + 0.000578f * p.vibCents * ramp * sine(lfo);
                }
                lfo += 16.0f * p.vibRate / kRate;
            }
            for (std::size_t v = 0; v < voices; ++v) inc[v] = PhaseInc(baseInc[v] * bend);
            for (std::size_t k = 0; k < static_cast<std::size_t>(notes); ++k) partialInc[k] = PhaseInc(partialBase[k] * bend);
        }
        const float fmScale = fmIndex * (1.0f / (2.0f * kPi)) * kCycle;

        float sl = 0, sr = 0;
        for (std::size_t v = 0; v < voices; ++v) {
            float s;
            if constexpr (W == Wave::Sine) {
                s = sine(phase[v]);
            } else if constexpr (W == Wave::Triangle) {
                s = 1.0f - 4.0f * std::fabs(static_cast<float>(phase[v]) * kInvCycle - 0.5f);
            } else if constexpr (W == Wave::Saw) {
                const float t = static_cast<float>(phase[v]) * kInvCycle, d = static_cast<float>(inc[v]) * kInvCycle;
                s = 2.0f * t - 1.0f - PolyBlep(t, d);
            } else if constexpr (W == Wave::Square) {
                const float t = static_cast<float>(phase[v]) * kInvCycle, d = static_cast<float>(inc[v]) * kInvCycle;
                const float t2 = static_cast<float>(phase[v] + 0x80000000u) * kInvCycle;
                s = (t < 0.5f ? 1.0f : -1.0f) + PolyBlep(t, d) - PolyBlep(t2, d);
            } else {
                // Through 64 bits: an index above pi would overflow a 32-bit conversion.
                const auto offset = static_cast<std::uint32_t>(static_cast<std::int64_t>(fmScale * sine(modPhase[v])));
                s = sine(phase[v] + offset);
                modPhase[v] += static_cast<std::uint32_t>((static_cast<std::uint64_t>(inc[v]) * fmRatioQ) >> 8);
            }
            phase[v] += inc[v];
            sl += s * vl[v];
            sr += s * vr[v];
        }
        fmIndex = p.fmFloor + Settle((fmIndex - p.fmFloor) * fmCoef);
        if (p.sineMix != 0) {
            for (std::size_t k = 0; k < static_cast<std::size_t>(notes); ++k) {
                const float s = sine(partialPhase[k]) * p.sineMix;
                partialPhase[k] += partialInc[k];
                sl += s * partialL[k];
                sr += s * partialR[k];
            }
        }
        if (p.cutoff > 0) {
            if ((i & 15u) == 0) {
                const float fc = p.cutoff + p.cutoffEnv * cutEnv;
                cutEnv = Settle(cutEnv * cutCoef16);
                fl.Set(fc, p.q);
                fr.Set(fc, p.q);
            }
            sl = fl.Run(sl).low;
            sr = fr.Run(sr).low;
        }
        const float a = amp * env;
        out.l[s0 + i] += sl * a;
        out.r[s0 + i] += sr * a;
    }
}

// `panStep` spreads the chord's notes around `pan`, lowest note leftmost.
void AddChord(Stereo& out, double start, double dur, std::span<const float> hz, float vel, float pan, float panStep,
              const Patch& p) {
    std::array<float, 6> freqs{}, pans{};
    int notes = 0;
    for (float f : hz) {
        if (notes == 6) break;
        freqs[static_cast<std::size_t>(notes++)] = f;
    }
    for (int k = 0; k < notes; ++k)
        pans[static_cast<std::size_t>(k)] = pan + panStep * (static_cast<float>(k) - 0.5f * static_cast<float>(notes - 1));
    switch (p.wave) {
        case Wave::Sine: return AddChordOf<Wave::Sine>(out, start, dur, freqs.data(), pans.data(), notes, vel, p);
        case Wave::Triangle: return AddChordOf<Wave::Triangle>(out, start, dur, freqs.data(), pans.data(), notes, vel, p);
        case Wave::Saw: return AddChordOf<Wave::Saw>(out, start, dur, freqs.data(), pans.data(), notes, vel, p);
        case Wave::Square: return AddChordOf<Wave::Square>(out, start, dur, freqs.data(), pans.data(), notes, vel, p);
        case Wave::Fm: return AddChordOf<Wave::Fm>(out, start, dur, freqs.data(), pans.data(), notes, vel, p);
    }
}

void AddTone(Stereo& out, double start, double dur, float hz, float vel, float pan, const Patch& p) {
    AddChord(out, start, dur, std::span<const float>(&hz, 1), vel, pan, 0.0f, p);
}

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

void AddNoise(Stereo& out, double start, float vel, float pan, const NoisePatch& p, Noise& rng) {
    const std::size_t s0 = Frames(start);
    if (s0 >= out.size()) return;
    const std::size_t len = std::max<std::size_t>(2, Frames(p.length));
    const std::size_t n = std::min(out.size() - s0, len);
    const std::size_t fade = std::max<std::size_t>(1, std::min<std::size_t>(len / 10, 441));
    const float attackInc = 1.0f / std::max(1.0f, p.attack * kRate);
    const float decayCoef = DecayCoef(p.decay);
    const float sweepStep16 = p.sweepTo > 0 ? std::pow(p.sweepTo / p.hz, 16.0f / static_cast<float>(len)) : 1.0f;
    float gl, gr;
    PanGains(pan, gl, gr);
    float level = 0, hz = p.hz;
    bool attacking = true;
    Svf f;
    for (std::size_t i = 0; i < n; ++i) {
        if ((i & 15u) == 0) {
            f.Set(hz, p.q);
            hz *= sweepStep16;
        }
        if (attacking) {
            level += attackInc;
            if (level >= 1.0f) {
                level = 1.0f;
                attacking = false;
            }
        } else {
            level = Settle(level * decayCoef);
        }
        const float tailFade = std::min(1.0f, static_cast<float>(len - i) / static_cast<float>(fade));
        const Svf::Out o = f.Run(rng.Next());
        const float s = p.mode == NoiseFilter::Low ? o.low : p.mode == NoiseFilter::Band ? o.band : o.high;
        const float a = s * level * tailFade * p.gain * vel;
        out.l[s0 + i] += a * gl;
        out.r[s0 + i] += a * gr;
    }
}

// A small Freeverb-style room (parallel damped combs into series all-passes), added as a send.
void AddReverb(const Stereo& send, Stereo& out, float wet, float room, float damp) {
    struct Comb {
        std::vector<float> buf;
        std::size_t i = 0;
        float store = 0;
        float Run(float x, float fb, float damp) {
            const float y = buf[i];
            store = y * (1.0f - damp) + store * damp;
            buf[i] = x + store * fb;
            if (++i == buf.size()) i = 0;
            return y;
        }
    };
    struct Allpass {
        std::vector<float> buf;
        std::size_t i = 0;
        float Run(float x) {
            const float b = buf[i];
            buf[i] = x + b * 0.5f;
            if (++i == buf.size()) i = 0;
            return b - x;
        }
    };
    static constexpr std::array<int, 6> kComb = {1116, 1188, 1277, 1356, 1422, 1557};
    static constexpr std::array<int, 3> kAllpass = {556, 441, 341};
    constexpr int kSpread = 23;
    std::array<Comb, 6> cl, cr;
    std::array<Allpass, 3> al, ar;
    for (std::size_t k = 0; k < kComb.size(); ++k) {
        cl[k].buf.assign(static_cast<std::size_t>(kComb[k]), 0.0f);
        cr[k].buf.assign(static_cast<std::size_t>(kComb[k] + kSpread), 0.0f);
    }
    for (std::size_t k = 0; k < kAllpass.size(); ++k) {
        al[k].buf.assign(static_cast<std::size_t>(kAllpass[k]), 0.0f);
        ar[k].buf.assign(static_cast<std::size_t>(kAllpass[k] + kSpread), 0.0f);
    }
    const float fb = 0.7f + 0.28f * std::clamp(room, 0.0f, 1.0f);
    const std::size_t n = std::min(send.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) {
        const float in = (send.l[i] + send.r[i]) * 0.025f;
        float yl = 0, yr = 0;
        for (std::size_t k = 0; k < kComb.size(); ++k) {
            yl += cl[k].Run(in, fb, damp);
            yr += cr[k].Run(in, fb, damp);
        }
        for (std::size_t k = 0; k < kAllpass.size(); ++k) {
            yl = al[k].Run(yl);
            yr = ar[k].Run(yr);
        }
        out.l[i] += yl * wet;
        out.r[i] += yr * wet;
    }
}

// Echoes alternate left and right; the feedback path is darkened so repeats recede.
void AddPingPong(const Stereo& send, Stereo& out, double delaySec, float feedback, float wet, float lpHz) {
    const std::size_t d = std::max<std::size_t>(1, Frames(delaySec));
    std::vector<float> bl(d, 0.0f), br(d, 0.0f);
    const float lp = 1.0f - std::exp(-2.0f * kPi * lpHz / kRate);
    float zl = 0, zr = 0;
    std::size_t k = 0;
    const std::size_t n = std::min(send.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) {
        const float dl = bl[k], dr = br[k];
        zl += (dr - zl) * lp;
        zr += (dl - zr) * lp;
        bl[k] = 0.5f * (send.l[i] + send.r[i]) + zl * feedback;
        br[k] = zr * feedback;
        if (++k == d) k = 0;
        out.l[i] += dl * wet;
        out.r[i] += dr * wet;
    }
}

// Removes any DC the pitch-dropped sines leave, so starting or stopping a clip never thumps.
void DcBlock(Stereo& s) {
    constexpr float kR = 0.9985f;
    float xl = 0, yl = 0, xr = 0, yr = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float l = s.l[i], r = s.r[i];
        yl = l - xl + kR * yl;
        yr = r - xr + kR * yr;
        xl = l;
        xr = r;
        s.l[i] = yl;
        s.r[i] = yr;
    }
}

// Music loops: whatever rings past the loop end (releases, echoes, reverb) is what a
// repeating piece carries into its next pass, so it is added back onto the start.
void FoldTail(Stereo& s, std::size_t loop) {
    for (std::size_t i = loop; i < s.size(); ++i) {
        s.l[i % loop] += s.l[i];
        s.r[i % loop] += s.r[i];
    }
    s.l.resize(loop);
    s.r.resize(loop);
}

// Noise beds: the sound just past the loop end is faded out over the loop's first frames
// while the bed fades in, so the last frame runs straight into the first.
// Equal-power weights, as the two overlapping stretches are uncorrelated.
void CrossfadeLoop(Stereo& s, std::size_t loop, std::size_t fade) {
    fade = std::min(fade, s.size() - loop);
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade) * kPi * 0.5f;
        const float in = std::sin(w), outW = std::cos(w);
        s.l[i] = s.l[i] * in + s.l[loop + i] * outW;
        s.r[i] = s.r[i] * in + s.r[loop + i] * outW;
    }
    s.l.resize(loop);
    s.r.resize(loop);
}

AudioClipPtr Finish(const char* name, Stereo& s, int channels, float peakTarget, bool loop) {
    if (!loop) {
        DcBlock(s);
        const std::size_t fade = std::min<std::size_t>(s.size(), Frames(0.008));
        for (std::size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            s.l[s.size() - 1 - i] *= g;
            s.r[s.size() - 1 - i] *= g;
        }
    }
    float peak = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (channels == 1) {
            peak = std::max(peak, std::fabs(0.5f * (s.l[i] + s.r[i])));
        } else {
            peak = std::max({peak, std::fabs(s.l[i]), std::fabs(s.r[i])});
        }
    }
    const float scale = peak > 0 ? std::min(peakTarget, 0.891f) * 32767.0f / peak : 0.0f;
    auto quant = [scale](float x) {
        return static_cast<std::int16_t>(std::clamp(std::lround(x * scale), -32767L, 32767L));
    };
    std::vector<std::int16_t> pcm;
    pcm.reserve(s.size() * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (channels == 1) {
            pcm.push_back(quant(0.5f * (s.l[i] + s.r[i])));
        } else {
            pcm.push_back(quant(s.l[i]));
            pcm.push_back(quant(s.r[i]));
        }
    }
    return std::make_shared<AudioClip>(name, channels, std::move(pcm), loop);
}

// Time in seconds of a beat position at a tempo.
struct Tempo {
    double bpm;
    double operator()(double beats) const { return beats * 60.0 / bpm; }
};

struct Note {
    double beat, beats;
    int midi;
};

void Kick(Stereo& out, double t, float vel) {
    Patch p;
    p.attack = 0.001f;
    p.decay = 0.11f;
    p.sustain = 0;
    p.release = 0.05f;
    p.pitchDrop = 1.6f;
    p.pitchTau = 0.03f;
    AddTone(out, t, 0.22, 52.0f, vel, 0, p);
}

void Hat(Stereo& out, double t, float vel, float pan, Noise& rng, float decay = 0.018f) {
    NoisePatch p;
    p.attack = 0.0005f;
    p.decay = decay;
    p.length = decay * 4.0f;
    p.mode = NoiseFilter::High;
    p.hz = 7500;
    p.q = 0.7f;
    AddNoise(out, t, vel, pan, p, rng);
}

void Snare(Stereo& out, double t, float vel, Noise& rng) {
    NoisePatch n;
    n.attack = 0.001f;
    n.decay = 0.055f;
    n.length = 0.2f;
    n.mode = NoiseFilter::Band;
    n.hz = 1900;
    n.q = 0.8f;
    AddNoise(out, t, vel, 0.05f, n, rng);
    Patch body;
    body.attack = 0.001f;
    body.decay = 0.045f;
    body.sustain = 0;
    body.release = 0.04f;
    body.pitchDrop = 0.4f;
    body.pitchTau = 0.015f;
    AddTone(out, t, 0.12, 190.0f, vel * 0.35f, 0, body);
}

// Renders the independent parts of a piece side by side, each into a buffer of its own.
std::vector<Stereo> RenderParts(std::size_t frames, const std::vector<std::function<void(Stereo&)>>& parts) {
    std::vector<Stereo> out(parts.size(), Stereo(frames));
    std::vector<std::future<void>> jobs;
    for (std::size_t i = 1; i < parts.size(); ++i)
        jobs.push_back(std::async(std::launch::async, [&parts, &out, i] { parts[i](out[i]); }));
    if (!parts.empty()) parts[0](out[0]);
    for (auto& job : jobs) job.get();
    return out;
}

}  // namespace

const std::vector<std::string>& Synth::GameClipNames() {
    static const std::vector<std::string> names = {
        "button_click", "special_cue", "coin_chime",     "negative_buzz",     "fuel_filling_loop",  "fill_complete",
        "shutter",      "pick_up",     "put_back",       "water_jet_loop",    "menu_music_loop",    "winning_music_loop"};
    return names;
}

AudioClipPtr Synth::Render(std::string_view name) {
    static const std::array<std::pair<std::string_view, AudioClipPtr (*)()>, 12> recipes = {{
        {"button_click", &Synth::ButtonClick},
        {"special_cue", &Synth::SpecialCue},
        {"coin_chime", &Synth::CoinChime},
        {"negative_buzz", &Synth::NegativeBuzz},
        {"fuel_filling_loop", &Synth::FuelFillingLoop},
        {"fill_complete", &Synth::FillComplete},
        {"shutter", &Synth::Shutter},
        {"pick_up", &Synth::PickUp},
        {"put_back", &Synth::PutBack},
        {"water_jet_loop", &Synth::WaterJetLoop},
        {"menu_music_loop", &Synth::MenuMusicLoop},
        {"winning_music_loop", &Synth::WinningMusicLoop},
    }};
    for (const auto& [n, fn] : recipes)
        if (n == name) return fn();
    Log::Warning("Synth: no recipe for a clip named '{}'", name);
    return nullptr;
}

std::vector<AudioClipPtr> Synth::RenderGameClips() {
    // The music dominates the cost; rendering the clips side by side keeps start-up short.
    std::vector<std::future<AudioClipPtr>> jobs;
    for (const std::string& name : GameClipNames())
        jobs.push_back(std::async(std::launch::async, [&name] { return Render(name); }));
    std::vector<AudioClipPtr> clips;
    for (auto& job : jobs) clips.push_back(job.get());
    return clips;
}

AudioClipPtr Synth::ButtonClick() {
    Stereo s(Frames(0.075));
    Noise rng(11);
    // A small wooden "tock": a fast pitch-dropped partial with a fainter inharmonic one.
    Patch tock;
    tock.attack = 0.0008f;
    tock.decay = 0.012f;
    tock.sustain = 0;
    tock.release = 0.012f;
    tock.pitchDrop = 0.5f;
    tock.pitchTau = 0.006f;
    AddTone(s, 0, 0.05, 1250.0f, 1.0f, 0, tock);
    Patch ring = tock;
    ring.decay = 0.006f;
    ring.pitchDrop = 0.2f;
    AddTone(s, 0, 0.04, 3370.0f, 0.3f, 0, ring);
    NoisePatch tick;
    tick.attack = 0.0003f;
    tick.decay = 0.003f;
    tick.length = 0.02f;
    tick.hz = 4500;
    tick.q = 1.2f;
    AddNoise(s, 0, 0.6f, 0, tick, rng);
    return Finish("button_click", s, 1, 0.5f, false);
}

AudioClipPtr Synth::SpecialCue() {
    Stereo dry(Frames(1.5));
    Patch glass;
    glass.wave = Wave::Fm;
    glass.fmRatio = 2.0f;
    glass.fmIndex = 2.2f;
    glass.fmFloor = 0.3f;
    glass.fmTau = 0.08f;
    glass.attack = 0.002f;
    glass.decay = 0.35f;
    glass.sustain = 0;
    glass.release = 0.3f;
    glass.sineMix = 0.15f;
    glass.sineRatio = 2.0f;
    const std::array<int, 4> notes = {79, 83, 86, 91};  // G major, rising
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const float pan = -0.45f + 0.3f * static_cast<float>(k);
        AddTone(dry, 0.06 * static_cast<double>(k), 0.7, MidiHz(static_cast<float>(notes[k])), k == 3 ? 0.9f : 0.7f, pan, glass);
    }
    Stereo out = dry;
    AddReverb(dry, out, 0.35f, 0.6f, 0.4f);
    return Finish("special_cue", out, 2, 0.55f, false);
}

AudioClipPtr Synth::CoinChime() {
    Stereo dry(Frames(0.85));
    Patch coin;
    coin.wave = Wave::Square;
    coin.cutoff = 4200;
    coin.q = 0.7f;
    coin.attack = 0.001f;
    coin.decay = 0.18f;
    coin.sustain = 0.2f;
    coin.release = 0.15f;
    coin.sineMix = 0.35f;
    coin.sineRatio = 2.0f;
    coin.gain = 0.7f;
    AddTone(dry, 0.0, 0.07, MidiHz(83), 0.8f, -0.1f, coin);  // B5
    AddTone(dry, 0.075, 0.42, MidiHz(88), 1.0f, 0.1f, coin);  // E6
    Stereo out = dry;
    AddReverb(dry, out, 0.2f, 0.45f, 0.5f);
    return Finish("coin_chime", out, 2, 0.55f, false);
}

AudioClipPtr Synth::NegativeBuzz() {
    Stereo s(Frames(0.5));
    Patch buzz;
    buzz.wave = Wave::Saw;
    buzz.voices = 3;
    buzz.detuneCents = 12;
    buzz.cutoff = 1000;
    buzz.cutoffEnv = 900;
    buzz.filterTau = 0.08f;
    buzz.q = 1.1f;
    buzz.attack = 0.006f;
    buzz.decay = 0.2f;
    buzz.sustain = 0.7f;
    buzz.release = 0.07f;
    buzz.sineMix = 0.4f;
    buzz.sineRatio = 0.5f;
    AddTone(s, 0.0, 0.13, MidiHz(57), 0.9f, 0, buzz);   // A3
    AddTone(s, 0.16, 0.22, MidiHz(53), 1.0f, 0, buzz);  // F3, falling
    return Finish("negative_buzz", s, 1, 0.5f, false);
}

AudioClipPtr Synth::FuelFillingLoop() {
    const double loopSec = 3.0;
    const std::size_t loop = Frames(loopSec), fade = Frames(0.35);
    Stereo bed(loop + fade);
    Noise rng(23), rngR(24);
    // Liquid rushing through the nozzle: two partly independent band-passed noise streams.
    Svf rushL, rushR, bodyL, bodyR, hissL, hissR, toneL, toneR;
    toneL.Set(2500, 0.6f);
    toneR.Set(2500, 0.6f);
    bodyL.Set(1400, 1.0f);
    bodyR.Set(1500, 1.0f);
    hissL.Set(4500, 0.8f);
    hissR.Set(4500, 0.8f);
    for (std::size_t i = 0; i < bed.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        if ((i & 15u) == 0) {
            const float fc = 450.0f * (1.0f + 0.18f * std::sin(2.0f * kPi * 0.7f * t) + 0.08f * std::sin(2.0f * kPi * 2.3f * t));
            rushL.Set(fc, 0.7f);
            rushR.Set(fc * 1.07f, 0.7f);
        }
        const float a = rng.Next(), b = rngR.Next();
        const float inL = 0.75f * a + 0.25f * b, inR = 0.25f * a + 0.75f * b;
        const float flutter = 1.0f + 0.12f * std::sin(2.0f * kPi * 5.3f * t) + 0.06f * std::sin(2.0f * kPi * 8.9f * t);
        // The band tails of white noise stay bright; a gentle low-pass keeps the rush liquid.
        const float l = toneL.Run(rushL.Run(inL).band + 0.35f * bodyL.Run(inL).band).low + 0.08f * hissL.Run(inL).band;
        const float r = toneR.Run(rushR.Run(inR).band + 0.35f * bodyR.Run(inR).band).low + 0.08f * hissR.Run(inR).band;
        bed.l[i] += l * flutter;
        bed.r[i] += r * flutter;
    }
    // Gurgle: little rising sine chirps, the sound of air bubbles in the tank neck.
    Patch bubble;
    bubble.attack = 0.002f;
    bubble.sustain = 0;
    bubble.release = 0.006f;
    bubble.pitchDrop = -0.45f;
    bubble.pitchTau = 0.012f;
    for (double t = 0; t < static_cast<double>(bed.size()) / kRate - 0.05;) {
        const float len = rng.Uniform(0.015f, 0.04f);
        bubble.decay = len / 2.5f;
        AddTone(bed, t, len, rng.Uniform(260.0f, 650.0f), rng.Uniform(0.08f, 0.3f), rng.Uniform(-0.4f, 0.4f), bubble);
        t += rng.Uniform(0.012f, 0.055f);
    }
    DcBlock(bed);
    CrossfadeLoop(bed, loop, fade);
    // The pump motor's hum: whole cycles per loop, so it is periodic on its own.
    for (std::size_t i = 0; i < loop; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float am = 1.0f + 0.15f * std::sin(2.0f * kPi * 2.0f * t);
        const float hum = Sin()(100.0f * t) + 0.5f * Sin()(200.0f * t) + 0.22f * Sin()(300.0f * t);
        bed.l[i] += 0.05f * am * hum;
        bed.r[i] += 0.05f * am * hum;
    }
    return Finish("fuel_filling_loop", bed, 2, 0.42f, true);
}

AudioClipPtr Synth::FillComplete() {
    Stereo dry(Frames(1.4));
    Noise rng(31);
    // The nozzle's shut-off clunk, then a two-tone ding.
    Patch clunk;
    clunk.attack = 0.001f;
    clunk.decay = 0.05f;
    clunk.sustain = 0;
    clunk.release = 0.03f;
    clunk.pitchDrop = 1.0f;
    clunk.pitchTau = 0.01f;
    AddTone(dry, 0, 0.1, 140.0f, 0.7f, 0, clunk);
    NoisePatch knock;
    knock.attack = 0.0005f;
    knock.decay = 0.02f;
    knock.length = 0.08f;
    knock.mode = NoiseFilter::Low;
    knock.hz = 900;
    AddNoise(dry, 0, 0.5f, 0, knock, rng);
    Patch tine;
    tine.wave = Wave::Fm;
    tine.fmRatio = 1.0f;
    tine.fmIndex = 2.0f;
    tine.fmFloor = 0.4f;
    tine.fmTau = 0.15f;
    tine.attack = 0.002f;
    tine.decay = 0.5f;
    tine.sustain = 0;
    tine.release = 0.35f;
    tine.sineMix = 0.2f;
    tine.sineRatio = 3.0f;
    AddTone(dry, 0.09, 0.8, MidiHz(81), 0.7f, -0.2f, tine);  // A5
    AddTone(dry, 0.09, 0.8, MidiHz(88), 0.5f, 0.2f, tine);   // E6
    AddTone(dry, 0.24, 0.8, MidiHz(93), 0.6f, 0.0f, tine);   // A6
    Stereo out = dry;
    AddReverb(dry, out, 0.3f, 0.55f, 0.45f);
    return Finish("fill_complete", out, 2, 0.55f, false);
}

AudioClipPtr Synth::Shutter() {
    Stereo s(Frames(1.75));
    Noise rng(41);
    // A roll-up shutter: a run of slats clattering past the guide, a low rumble, then the stop.
    NoisePatch slat;
    slat.attack = 0.0005f;
    slat.decay = 0.008f;
    slat.length = 0.03f;
    slat.q = 3.0f;
    Patch ring;
    ring.attack = 0.0008f;
    ring.decay = 0.015f;
    ring.sustain = 0;
    ring.release = 0.01f;
    const double runEnd = 1.35;
    for (double t = 0.04; t < runEnd;) {
        const float swell = static_cast<float>(std::min(1.0, t / 0.12) * (1.0 - 0.25 * t / runEnd));
        slat.hz = rng.Uniform(1800.0f, 3200.0f);
        AddNoise(s, t, swell * rng.Uniform(0.35f, 0.6f), 0, slat, rng);
        for (float partial : {1130.0f, 2410.0f, 3780.0f})
            AddTone(s, t, 0.03, partial * rng.Uniform(0.97f, 1.03f), swell * 0.05f, 0, ring);
        t += (1.0 / 22.0) * rng.Uniform(0.85f, 1.15f);
    }
    NoisePatch rumble;
    rumble.attack = 0.1f;
    rumble.decay = 5.0f;
    rumble.length = static_cast<float>(runEnd) + 0.05f;
    rumble.mode = NoiseFilter::Low;
    rumble.hz = 200;
    rumble.q = 0.7f;
    AddNoise(s, 0, 0.5f, 0, rumble, rng);
    Patch thud;
    thud.attack = 0.001f;
    thud.decay = 0.08f;
    thud.sustain = 0;
    thud.release = 0.05f;
    thud.pitchDrop = 0.8f;
    thud.pitchTau = 0.02f;
    AddTone(s, runEnd + 0.03, 0.2, 70.0f, 1.0f, 0, thud);
    NoisePatch knock;
    knock.attack = 0.0005f;
    knock.decay = 0.03f;
    knock.length = 0.12f;
    knock.mode = NoiseFilter::Low;
    knock.hz = 650;
    AddNoise(s, runEnd + 0.03, 0.7f, 0, knock, rng);
    Patch clang;
    clang.attack = 0.001f;
    clang.decay = 0.12f;
    clang.sustain = 0;
    clang.release = 0.08f;
    AddTone(s, runEnd + 0.03, 0.25, 620.0f, 0.12f, 0, clang);
    AddTone(s, runEnd + 0.03, 0.25, 1480.0f, 0.08f, 0, clang);
    return Finish("shutter", s, 1, 0.5f, false);
}

AudioClipPtr Synth::PickUp() {
    Stereo s(Frames(0.2));
    Noise rng(51);
    Patch lift;
    lift.attack = 0.003f;
    lift.decay = 0.06f;
    lift.sustain = 0;
    lift.release = 0.04f;
    lift.pitchDrop = -0.5f;
    lift.pitchTau = 0.03f;
    lift.sineMix = 0.25f;
    lift.sineRatio = 2.0f;
    AddTone(s, 0, 0.12, 880.0f, 1.0f, 0, lift);
    NoisePatch grab;
    grab.attack = 0.001f;
    grab.decay = 0.02f;
    grab.length = 0.06f;
    grab.hz = 1500;
    grab.q = 0.8f;
    AddNoise(s, 0, 0.3f, 0, grab, rng);
    return Finish("pick_up", s, 1, 0.45f, false);
}

AudioClipPtr Synth::PutBack() {
    Stereo s(Frames(0.25));
    Noise rng(61);
    Patch drop;
    drop.attack = 0.003f;
    drop.decay = 0.07f;
    drop.sustain = 0;
    drop.release = 0.04f;
    drop.pitchDrop = 0.9f;
    drop.pitchTau = 0.025f;
    drop.sineMix = 0.2f;
    drop.sineRatio = 2.0f;
    AddTone(s, 0, 0.11, 330.0f, 0.8f, 0, drop);
    Patch thud;
    thud.attack = 0.001f;
    thud.decay = 0.04f;
    thud.sustain = 0;
    thud.release = 0.03f;
    thud.pitchDrop = 0.5f;
    thud.pitchTau = 0.01f;
    AddTone(s, 0.05, 0.1, 130.0f, 1.0f, 0, thud);
    NoisePatch knock;
    knock.attack = 0.0005f;
    knock.decay = 0.015f;
    knock.length = 0.06f;
    knock.mode = NoiseFilter::Low;
    knock.hz = 900;
    AddNoise(s, 0.05, 0.45f, 0, knock, rng);
    return Finish("put_back", s, 1, 0.45f, false);
}

AudioClipPtr Synth::WaterJetLoop() {
    const std::size_t loop = Frames(3.0), fade = Frames(0.35);
    Stereo bed(loop + fade);
    Noise rng(71), rngR(72);
    // High-pressure spray: broadband noise with the low end cut, a bright band for the
    // spray sheet, and partly independent channels for width.
    Svf hpL, hpR, lpL, lpR, bandL, bandR;
    hpL.Set(700, 0.6f);
    hpR.Set(700, 0.6f);
    lpL.Set(6000, 0.7f);
    lpR.Set(6000, 0.7f);
    bandL.Set(2600, 1.2f);
    bandR.Set(2900, 1.2f);
    for (std::size_t i = 0; i < bed.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float a = rng.Next(), b = rngR.Next();
        const float inL = 0.8f * a + 0.2f * b, inR = 0.2f * a + 0.8f * b;
        const float flutter = 1.0f + 0.08f * std::sin(2.0f * kPi * 11.0f * t) + 0.05f * std::sin(2.0f * kPi * 17.3f * t);
        const float l = lpL.Run(hpL.Run(inL).high).low + 0.6f * bandL.Run(inL).band;
        const float r = lpR.Run(hpR.Run(inR).high).low + 0.6f * bandR.Run(inR).band;
        bed.l[i] += l * flutter * 0.6f;
        bed.r[i] += r * flutter * 0.6f;
    }
    // Droplets spattering off the car body.
    NoisePatch drop;
    drop.attack = 0.0005f;
    drop.decay = 0.004f;
    drop.length = 0.012f;
    drop.mode = NoiseFilter::High;
    drop.hz = 3500;
    drop.q = 0.8f;
    for (double t = 0; t < static_cast<double>(bed.size()) / kRate - 0.02;) {
        AddNoise(bed, t, rng.Uniform(0.05f, 0.18f), rng.Uniform(-0.7f, 0.7f), drop, rng);
        t += rng.Uniform(0.005f, 0.028f);
    }
    DcBlock(bed);
    CrossfadeLoop(bed, loop, fade);
    // The pump's drone, built from whole-cycle harmonics so it loops exactly.
    for (std::size_t i = 0; i < loop; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float drone = 0;
        for (int k = 1; k <= 8; ++k) drone += Sin()(50.0f * static_cast<float>(k) * t) / (static_cast<float>(k) * (1.0f + 0.15f * static_cast<float>(k * k)));
        bed.l[i] += 0.07f * drone;
        bed.r[i] += 0.07f * drone;
    }
    return Finish("water_jet_loop", bed, 2, 0.4f, true);
}

AudioClipPtr Synth::MenuMusicLoop() {
    // F major, 120 BPM, eight bars: Fmaj7 Dm7 Bbmaj7 C | Fmaj7 Am7 Bbmaj7 C7.
    const Tempo beat{120.0};
    const std::size_t loop = Frames(beat(32));
    const std::size_t total = loop + Frames(3.0);

    struct Bar {
        int root;
        std::array<int, 4> chord;
    };
    static constexpr std::array<Bar, 8> kBars = {{{41, {53, 57, 60, 64}},
                                                  {38, {53, 57, 60, 62}},
                                                  {34, {53, 57, 58, 62}},
                                                  {36, {52, 55, 60, 64}},
                                                  {41, {53, 57, 60, 64}},
                                                  {33, {52, 55, 57, 60}},
                                                  {34, {53, 57, 58, 62}},
                                                  {36, {52, 55, 58, 60}}}};
    auto chordHz = [](const Bar& b) {
        std::array<float, 4> hz{};
        for (std::size_t k = 0; k < 4; ++k) hz[k] = MidiHz(static_cast<float>(b.chord[k]));
        return hz;
    };

    auto drums = [&](Stereo& out) {
        Noise rng(81);
        for (std::size_t b = 0; b < kBars.size(); ++b) {
            const double bar = 4.0 * static_cast<double>(b);
            Kick(out, beat(bar), 0.9f);
            Kick(out, beat(bar + 2), 0.7f);
            Snare(out, beat(bar + 1), 0.45f, rng);
            Snare(out, beat(bar + 3), 0.5f, rng);
            for (int h = 0; h < 8; ++h) Hat(out, beat(bar + 0.5 * h), h % 2 ? 0.3f : 0.18f, 0.25f, rng);
            if (b == 7) Snare(out, beat(bar + 3.5), 0.3f, rng);
        }
    };
    auto bass = [&](Stereo& out) {
        Patch p;
        p.wave = Wave::Saw;
        p.cutoff = 380;
        p.cutoffEnv = 650;
        p.filterTau = 0.08f;
        p.q = 0.9f;
        p.attack = 0.004f;
        p.decay = 0.25f;
        p.sustain = 0.55f;
        p.release = 0.08f;
        p.sineMix = 0.6f;
        // Root, a push on the and-of-two, the fifth and an octave pickup.
        static constexpr std::array<Note, 4> kLine = {{{0, 1.4, 0}, {1.5, 0.45, 0}, {2.5, 0.9, 7}, {3.5, 0.45, 12}}};
        for (std::size_t b = 0; b < kBars.size(); ++b)
            for (const Note& n : kLine)
                AddTone(out, beat(4.0 * static_cast<double>(b) + n.beat), beat(n.beats),
                        MidiHz(static_cast<float>(kBars[b].root + n.midi)), n.beat == 0 ? 1.0f : 0.75f, 0, p);
    };
    auto pad = [&](Stereo& out) {
        Patch p;
        p.wave = Wave::Saw;
        p.voices = 2;
        p.detuneCents = 11;
        p.spread = 0.5f;
        p.cutoff = 1800;
        p.q = 0.6f;
        p.attack = 0.25f;
        p.decay = 1.0f;
        p.sustain = 0.8f;
        p.release = 0.6f;
        p.gain = 0.16f;
        for (std::size_t b = 0; b < kBars.size(); ++b) {
            const auto hz = chordHz(kBars[b]);
            AddChord(out, beat(4.0 * static_cast<double>(b)), beat(4) - 0.05, hz, 1.0f, 0.0f, 0.2f, p);
        }
    };
    auto keys = [&](Stereo& out) {  // a soft electric piano
        Patch p;
        p.wave = Wave::Fm;
        p.voices = 1;
        p.detuneCents = 4;
        p.spread = 0.3f;
        p.fmRatio = 1.0f;
        p.fmIndex = 1.8f;
        p.fmFloor = 0.2f;
        p.fmTau = 0.25f;
        p.attack = 0.003f;
        p.decay = 0.6f;
        p.sustain = 0.25f;
        p.release = 0.25f;
        p.gain = 0.22f;
        for (std::size_t b = 0; b < kBars.size(); ++b) {
            const double bar = 4.0 * static_cast<double>(b);
            const auto hz = chordHz(kBars[b]);
            AddChord(out, beat(bar), beat(1.3), hz, 0.9f, 0.0f, 0.2f, p);
            AddChord(out, beat(bar + 1.5), beat(0.4), hz, 0.55f, 0.0f, 0.2f, p);
            AddChord(out, beat(bar + 2.5), beat(1.2), hz, 0.7f, 0.0f, 0.2f, p);
        }
    };
    auto lead = [&](Stereo& out) {
        Patch p;
        p.wave = Wave::Triangle;
        p.voices = 2;
        p.detuneCents = 6;
        p.spread = 0.3f;
        p.sineMix = 0.5f;
        p.cutoff = 3200;
        p.attack = 0.012f;
        p.decay = 0.4f;
        p.sustain = 0.7f;
        p.release = 0.15f;
        p.vibRate = 5.2f;
        p.vibCents = 12;
        p.vibDelay = 0.18f;
        p.gain = 0.5f;
        static constexpr Note kMelody[] = {
            {0, 1, 72},    {1, 0.5, 69},    {1.5, 0.5, 72},  {2, 1.5, 76},  {3.5, 0.5, 74},
            {4, 1, 72},    {5, 1, 69},      {6, 1, 65},      {7, 1, 69},
            {8, 1.5, 70},  {9.5, 0.5, 69},  {10, 1, 65},     {11, 1, 74},
            {12, 3, 72},   {15, 0.5, 67},   {15.5, 0.5, 69},
            {16, 1, 72},   {17, 0.5, 77},   {17.5, 0.5, 76}, {18, 1.5, 72}, {19.5, 0.5, 69},
            {20, 1, 72},   {21, 1, 76},     {22, 1, 74},     {23, 1, 72},
            {24, 1.5, 74}, {25.5, 0.5, 72}, {26, 1, 70},     {27, 1, 69},
            {28, 2, 67},   {30, 1, 69},     {31, 1, 70},
        };
        // A quieter answering phrase, an octave down, under the two long held notes.
        static constexpr Note kAnswer[] = {{13, 0.5, 64}, {13.5, 0.5, 65}, {14, 1, 67}, {29, 0.5, 60}, {29.5, 0.5, 62}};
        for (const Note& n : kMelody)
            AddTone(out, beat(n.beat), beat(n.beats) * 0.92, MidiHz(static_cast<float>(n.midi)), 0.85f, 0.05f, p);
        for (const Note& n : kAnswer)
            AddTone(out, beat(n.beat), beat(n.beats) * 0.92, MidiHz(static_cast<float>(n.midi)), 0.35f, -0.35f, p);
    };

    enum { kDrums, kBass, kPad, kKeys, kLead };
    const std::vector<Stereo> parts = RenderParts(total, {drums, bass, pad, keys, lead});
    Stereo mix(total), send(total);
    const float levels[] = {0.8f, 0.9f, 0.8f, 0.8f, 0.85f};
    const float reverbSends[] = {0.25f, 0.0f, 0.5f, 0.5f, 0.7f};
    for (std::size_t k = 0; k < parts.size(); ++k) {
        Mix(mix, parts[k], levels[k]);
        Mix(send, parts[k], reverbSends[k]);
    }
    AddPingPong(parts[kLead], mix, beat(0.75), 0.35f, 0.22f, 3000.0f);
    AddReverb(send, mix, 0.5f, 0.65f, 0.45f);
    DcBlock(mix);
    FoldTail(mix, loop);
    return Finish("menu_music_loop", mix, 2, 0.5f, true);
}

AudioClipPtr Synth::WinningMusicLoop() {
    // C major, 150 BPM, eight bars: C G Am F | C G F G7, bright and bouncing.
    const Tempo beat{150.0};
    const std::size_t loop = Frames(beat(32));
    const std::size_t total = loop + Frames(2.5);

    struct Bar {
        int root;
        std::array<int, 4> chord;
    };
    static constexpr std::array<Bar, 8> kBars = {{{36, {60, 64, 67, 72}},
                                                  {43, {59, 62, 67, 71}},
                                                  {45, {60, 64, 69, 72}},
                                                  {41, {60, 65, 69, 72}},
                                                  {36, {60, 64, 67, 72}},
                                                  {43, {59, 62, 67, 71}},
                                                  {41, {60, 65, 69, 72}},
                                                  {43, {59, 62, 65, 67}}}};

    auto drums = [&](Stereo& out) {
        Noise rng(91);
        for (std::size_t b = 0; b < kBars.size(); ++b) {
            const double bar = 4.0 * static_cast<double>(b);
            for (int k = 0; k < 4; ++k) Kick(out, beat(bar + k), k % 2 ? 0.75f : 0.9f);
            Snare(out, beat(bar + 1), 0.55f, rng);
            Snare(out, beat(bar + 3), 0.6f, rng);
            for (int h = 0; h < 8; ++h) Hat(out, beat(bar + 0.5 * h), h % 2 ? 0.25f : 0.12f, -0.2f, rng, h % 2 ? 0.05f : 0.018f);
        }
    };
    auto bass = [&](Stereo& out) {  // bouncing octaves in eighths
        Patch p;
        p.wave = Wave::Saw;
        p.cutoff = 500;
        p.cutoffEnv = 900;
        p.filterTau = 0.05f;
        p.q = 1.0f;
        p.attack = 0.003f;
        p.decay = 0.12f;
        p.sustain = 0.5f;
        p.release = 0.05f;
        p.sineMix = 0.5f;
        for (std::size_t b = 0; b < kBars.size(); ++b)
            for (int e = 0; e < 8; ++e)
                AddTone(out, beat(4.0 * static_cast<double>(b) + 0.5 * e), beat(0.4),
                        MidiHz(static_cast<float>(kBars[b].root + (e % 2 ? 12 : 0))), e % 2 ? 0.7f : 0.9f, 0, p);
    };
    auto stabs = [&](Stereo& out) {  // off-beat chords
        Patch p;
        p.wave = Wave::Saw;
        p.voices = 2;
        p.detuneCents = 10;
        p.spread = 0.5f;
        p.cutoff = 2200;
        p.cutoffEnv = 2000;
        p.filterTau = 0.06f;
        p.attack = 0.002f;
        p.decay = 0.12f;
        p.sustain = 0.3f;
        p.release = 0.08f;
        p.gain = 0.2f;
        for (std::size_t b = 0; b < kBars.size(); ++b) {
            std::array<float, 4> hz{};
            for (std::size_t k = 0; k < 4; ++k) hz[k] = MidiHz(static_cast<float>(kBars[b].chord[k]));
            for (int off = 0; off < 4; ++off)
                AddChord(out, beat(4.0 * static_cast<double>(b) + off + 0.5), beat(0.3), hz, 0.8f, 0.0f, 0.2f, p);
        }
    };
    auto bells = [&](Stereo& out) {  // the chord arpeggiated an octave up
        Patch p;
        p.wave = Wave::Fm;
        p.fmRatio = 3.5f;
        p.fmIndex = 1.2f;
        p.fmFloor = 0.1f;
        p.fmTau = 0.1f;
        p.attack = 0.002f;
        p.decay = 0.3f;
        p.sustain = 0;
        p.release = 0.2f;
        p.gain = 0.18f;
        for (std::size_t b = 0; b < kBars.size(); ++b)
            for (std::size_t a = 0; a < 4; ++a)
                AddTone(out, beat(4.0 * static_cast<double>(b) + static_cast<double>(a)), beat(0.5),
                        MidiHz(static_cast<float>(kBars[b].chord[a] + 12)), 0.7f, a % 2 ? 0.5f : -0.5f, p);
    };
    auto lead = [&](Stereo& out) {
        Patch p;
        p.wave = Wave::Square;
        p.voices = 2;
        p.detuneCents = 5;
        p.spread = 0.3f;
        p.cutoff = 3300;
        p.q = 0.8f;
        p.attack = 0.005f;
        p.decay = 0.2f;
        p.sustain = 0.6f;
        p.release = 0.1f;
        p.vibRate = 5.5f;
        p.vibCents = 10;
        p.vibDelay = 0.25f;
        p.gain = 0.32f;
        static constexpr Note kMelody[] = {
            {0, 0.5, 76},   {0.5, 0.5, 79},  {1, 1, 84},      {2, 0.5, 83},    {2.5, 0.5, 84},  {3, 1, 79},
            {4, 0.5, 74},   {4.5, 0.5, 79},  {5, 1, 83},      {6, 0.5, 81},    {6.5, 0.5, 83},  {7, 1, 86},
            {8, 1, 84},     {9, 0.5, 83},    {9.5, 0.5, 81},  {10, 1, 76},     {11, 1, 81},
            {12, 1.5, 81},  {13.5, 0.5, 79}, {14, 0.5, 77},   {14.5, 0.5, 81}, {15, 1, 84},
            {16, 1, 88},    {17, 0.5, 86},   {17.5, 0.5, 84}, {18, 1, 79},     {19, 1, 76},
            {20, 0.5, 74},  {20.5, 0.5, 79}, {21, 0.5, 83},   {21.5, 0.5, 86}, {22, 1, 83},    {23, 1, 79},
            {24, 0.5, 81},  {24.5, 0.5, 84}, {25, 0.5, 81},   {25.5, 0.5, 77}, {26, 1, 81},    {27, 1, 84},
            {28, 1, 83},    {29, 1, 86},     {30, 1.5, 79},   {31.5, 0.25, 77}, {31.75, 0.25, 74},
        };
        for (const Note& n : kMelody)
            AddTone(out, beat(n.beat), beat(n.beats) * 0.9, MidiHz(static_cast<float>(n.midi)), 0.85f, 0.05f, p);
    };

    enum { kDrums, kBass, kStabs, kBells, kLead };
    const std::vector<Stereo> parts = RenderParts(total, {drums, bass, stabs, bells, lead});
    Stereo mix(total), send(total);
    const float levels[] = {0.85f, 0.85f, 0.8f, 0.8f, 0.8f};
    const float reverbSends[] = {0.2f, 0.0f, 0.4f, 0.4f, 0.5f};
    for (std::size_t k = 0; k < parts.size(); ++k) {
        Mix(mix, parts[k], levels[k]);
        Mix(send, parts[k], reverbSends[k]);
    }
    AddPingPong(parts[kLead], mix, beat(0.75), 0.3f, 0.18f, 3500.0f);
    AddReverb(send, mix, 0.4f, 0.55f, 0.5f);
    DcBlock(mix);
    FoldTail(mix, loop);
    return Finish("winning_music_loop", mix, 2, 0.5f, true);
}

}  // namespace rs
