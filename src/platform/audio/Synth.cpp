/*
 * Renders notes, noise and effects offline into float stereo buffers and turns the result into a
 * 16-bit clip. The generators add to what the buffer already holds, from a start time in seconds,
 * and cut off whatever passes its end. Reverb and ping-pong echo read a separate send buffer and
 * add their wet signal to the output. A looping piece is then closed with FoldTail or
 * CrossfadeLoop, and ToClip comes last, since it sets the level from the finished peak. Slow
 * changes such as pitch bends and filter sweeps are updated once per 16 frames to save time.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rs::synth {
namespace {

// Decaying envelopes would otherwise sink into denormals, which are a hundred times slower.
float Settle(float x) { return std::fabs(x) < 1e-7f ? 0.0f : x; }

// The factor per frame that lets a value fall to 1/e, about 37 %, in tau seconds. The floor on tau
// avoids a division by zero. Callers that update every 16 frames raise it to the 16th power.
float DecayCoef(float tau) { return std::exp(-1.0f / (std::max(tau, 1e-5f) * kRate)); }

// A table sine is several times cheaper than std::sin, and the music needs millions of them.
// Voices run on 32-bit fixed-point phases (a full cycle is 2^32), which wrap for free.
class SineTable {
public:
    static constexpr int kBits = 12;
    static constexpr int kSize = 1 << kBits;
    SineTable() {
        // One entry more than a cycle needs: the last repeats the first, so interpolating from
        // index 4095 can read its neighbour without wrapping.
        for (int i = 0; i <= kSize; ++i) table_[static_cast<std::size_t>(i)] = std::sin(2.0f * kPi * static_cast<float>(i) / kSize);
    }
    // `phase` in cycles, any value.
    float operator()(float phase) const {
        // Without SSE4.1 std::floor is a library call; this is the hot path of every voice.
        int whole = static_cast<int>(phase);
        // The cast truncates toward zero, so negative phases need one step down: -0.25 gives 0,
        // then -1, which leaves a fraction of 0.75.
        if (phase < static_cast<float>(whole)) --whole;
        const float x = (phase - static_cast<float>(whole)) * kSize;
        // A tiny negative phase can round to a fraction of exactly 1, making x 4096; the clamp
        // then reads entry 4095 with a weight of 1, which stays inside the table.
        const int i = std::min(static_cast<int>(x), kSize - 1);
        const float f = x - static_cast<float>(i);
        const float a = table_[static_cast<std::size_t>(i)];
        return a + (table_[static_cast<std::size_t>(i) + 1] - a) * f;
    }

    float operator()(std::uint32_t phase) const {
        // The top 12 bits pick the entry and the low 20 bits weigh it against the next. A quarter
        // cycle, 0x40000000, gives index 1024 and weight 0.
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

// Goes through 64 bits so that a value of a whole cycle or more, or a negative one, wraps modulo
// 2^32 instead of overflowing the conversion. 0.25 cycles become 2^30.
std::uint32_t PhaseInc(float cyclesPerSample) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(cyclesPerSample * kCycle));
}

const SineTable& Sin() {
    // Built on first use; the language guarantees a single initialization even when several render
    // threads arrive together.
    static const SineTable table;
    return table;
}


// Constant-power pan that leaves a centred sound at unity on both sides.
void PanGains(float pan, float& gl, float& gr) {
    // Pan -1 gives the angle 0 and gains of 1.414 and 0; pan 0 gives a quarter of pi and 1 on both
    // sides. Values outside -1 to 1 are clamped.
    const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi * 0.25f;
    gl = std::cos(a) * 1.41421356f;
    gr = std::sin(a) * 1.41421356f;
}

// Rounds off the jump where a waveform wraps, which would otherwise alias. `t` is the phase and
// `dt` its step, both in cycles; the result is nonzero only within one step of the wrap. A saw at
// t = 0 would be -1, but subtracting the -1 returned here puts it at 0, midway through the jump.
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

// Renders one note, or a chord of notes that share one envelope and one filter (far
// cheaper than filtering each note of a pad on its own).
template <Wave W>
void AddChordOf(Stereo& out, double start, double dur, const float* hz, const float* pans, int notes, float vel,
                const Patch& p) {
    const std::size_t s0 = Frames(start);
    if (s0 >= out.size() || notes <= 0) return;
    const std::size_t noteOff = Frames(dur);
    const std::size_t relFrames = std::max<std::size_t>(1, Frames(p.release));
    // The note lasts for its duration plus the release, so 0.22 s with a release of 0.05 s fills
    // 0.27 s, or less where the buffer ends first.
    const std::size_t n = std::min(out.size() - s0, noteOff + relFrames);
    const SineTable& sine = Sin();

    constexpr int kMaxNotes = 6, kMaxUnison = 4;
    constexpr std::size_t kMaxVoices = kMaxNotes * kMaxUnison;
    // The arrays above are fixed in size, so the notes and the unison count must both be capped
    // before anything is indexed.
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
            // Runs evenly from -1 to 1: three voices get -1, 0 and 1, so 10 cents of detune gives
            // -10, 0 and +10. A single voice is handled apart, as the formula would divide by
            // zero.
            const float spreadPos = unison == 1 ? 0.0f : 2.0f * static_cast<float>(u) / static_cast<float>(unison - 1) - 1.0f;
            baseInc[v] = hz[k] * std::exp2(p.detuneCents * spreadPos / 1200.0f) / kRate;
            PanGains(pans[k] + p.spread * spreadPos, vl[v], vr[v]);
            // Unison voices start out of phase so their sum does not spike at the onset.
            phase[v] = PhaseInc(std::fmod(0.37f * static_cast<float>(u) + 0.13f * static_cast<float>(k), 1.0f));
        }
    }
    // Detuned voices add up in power rather than amplitude, so four of them are each played at
    // half level.
    const float amp = p.gain * vel / std::sqrt(static_cast<float>(unison));
    // The ratio with 8 fractional bits: 1.5 becomes 384. The modulator step below multiplies in 64
    // bits and shifts the 8 bits out again.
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
                // Only the distance to the sustain level decays, so the level approaches sustain
                // without crossing it.
                level = p.sustain + Settle((level - p.sustain) * decayCoef);
            }
            env = level;
            // Remembers the last level reached, so a note released during its attack or decay
            // fades from there without a jump.
            relStart = level;
        } else {
            const float x = std::min(1.0f, static_cast<float>(i - noteOff) / static_cast<float>(relFrames));
            // A squared ramp: halfway through the release a quarter of the level is left, and it
            // reaches zero at the end.
            env = relStart * (1.0f - x) * (1.0f - x);
        }

        // Pitch bends and vibrato move slowly enough to be applied per block of 16 frames.
        if ((i & 15u) == 0) {
            // The envelope starts at 1, so a pitchDrop of 1.6 begins at 2.6 times the note's
            // frequency and sinks toward the note itself.
            float bend = 1.0f + p.pitchDrop * pitchEnv;
            pitchEnv = Settle(pitchEnv * pitchCoef16);
            if (p.vibCents > 0) {
                const float t = static_cast<float>(i) * (1.0f / kRate);
                if (t > p.vibDelay) {
                    // Vibrato fades in over a quarter of a second once its delay has passed. The
                    // factor 0.000578 is one cent as a frequency ratio.
                    const float ramp = std::min(1.0f, (t - p.vibDelay) * 4.0f);
                    bend *= 1.0f + 0.000578f * p.vibCents * ramp * sine(lfo);
                }
                lfo += 16.0f * p.vibRate / kRate;
            }
            for (std::size_t v = 0; v < voices; ++v) inc[v] = PhaseInc(baseInc[v] * bend);
            for (std::size_t k = 0; k < static_cast<std::size_t>(notes); ++k) partialInc[k] = PhaseInc(partialBase[k] * bend);
        }
        // Converts the modulation index from radians to fixed-point phase, where a full cycle is
        // 2^32.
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
                // The square also jumps halfway through its cycle. Adding half a cycle wraps that
                // falling edge to phase 0, so the same correction serves it with the opposite
                // sign.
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
        // One plain sine per note, not per unison voice: it takes no detune and sits at the note's
        // own pan, but shares the bend, filter and envelope.
        if (p.sineMix != 0) {
            for (std::size_t k = 0; k < static_cast<std::size_t>(notes); ++k) {
                const float s = sine(partialPhase[k]) * p.sineMix;
                partialPhase[k] += partialInc[k];
                sl += s * partialL[k];
                sr += s * partialR[k];
            }
        }
        if (p.cutoff > 0) {
            // True at frame 0, so the filters have coefficients before their first sample. Left
            // and right need separate filters because each carries its own state.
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
}  // namespace

std::size_t Frames(double seconds) {
    // Zero and negative times give 0; a negative count cast to an unsigned type would become huge.
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::llround(seconds * AudioClip::kSampleRate));
}

// Note 69 is 440 Hz and each 12 notes double it, so 81 gives 880. Fractional notes work too.
float MidiHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

float Sine(float cycles) { return Sin()(cycles); }

void Svf::Set(float hz, float q) {
    // The tangent below grows without bound toward half the sample rate, so the cutoff stops at
    // 0.45 of it. Only coefficients change here, so a sweep can call this mid-sound without
    // disturbing the filter's state.
    hz = std::clamp(hz, 10.0f, 0.45f * kRate);
    const float g = std::tan(kPi * hz / kRate);
    k_ = 1.0f / std::max(q, 0.1f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

void Stereo::Clear() {
    std::fill(l.begin(), l.end(), 0.0f);
    std::fill(r.begin(), r.end(), 0.0f);
}

void Mix(Stereo& dst, const Stereo& src, float gain) {
    const std::size_t n = std::min(dst.size(), src.size());
    for (std::size_t i = 0; i < n; ++i) {
        dst.l[i] += src.l[i] * gain;
        dst.r[i] += src.r[i] * gain;
    }
}

// `panStep` spreads the chord's notes around `pan`, lowest note leftmost.
void AddChord(Stereo& out, double start, double dur, std::span<const float> hz, float vel, float pan, float panStep,
              const Patch& p) {
    std::array<float, 6> freqs{}, pans{};
    int notes = 0;
    for (float f : hz) {
        // Notes past the sixth are dropped, matching the limit in AddChordOf.
        if (notes == 6) break;
        freqs[static_cast<std::size_t>(notes++)] = f;
    }
    for (int k = 0; k < notes; ++k)
        pans[static_cast<std::size_t>(k)] = pan + panStep * (static_cast<float>(k) - 0.5f * static_cast<float>(notes - 1));
    // The wave is picked once here as a template argument, which keeps that choice out of the loop
    // over samples.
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

// Draws one value from `rng` for each frame written. Sounds sharing a generator therefore depend
// on the order of the calls and on how much of each fits the buffer.
void AddNoise(Stereo& out, double start, float vel, float pan, const NoisePatch& p, Noise& rng) {
    const std::size_t s0 = Frames(start);
    if (s0 >= out.size()) return;
    const std::size_t len = std::max<std::size_t>(2, Frames(p.length));
    const std::size_t n = std::min(out.size() - s0, len);
    const std::size_t fade = std::max<std::size_t>(1, std::min<std::size_t>(len / 10, 441));
    const float attackInc = 1.0f / std::max(1.0f, p.attack * kRate);
    const float decayCoef = DecayCoef(p.decay);
    // The factor per 16 frames that moves the cutoff from hz to sweepTo over the full length. With
    // 1600 frames it is the 100th root of the whole ratio, applied 100 times. A sweepTo of 0 or
    // less holds the cutoff still.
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
        // Measured from the nominal length, not from `n`: a burst cut short by the buffer's end
        // gets no fade there.
        const float tailFade = std::min(1.0f, static_cast<float>(len - i) / static_cast<float>(fade));
        const Svf::Out o = f.Run(rng.Next());
        const float s = p.mode == NoiseFilter::Low ? o.low : p.mode == NoiseFilter::Band ? o.band : o.high;
        const float a = s * level * tailFade * p.gain * vel;
        out.l[s0 + i] += a * gl;
        out.r[s0 + i] += a * gr;
    }
}

// Feeds a mono signal through six parallel combs per side, whose sum then passes three allpasses
// in series. The delay lines start empty on each call and the tail stops with the shorter buffer,
// so the send needs trailing silence for the reverb to ring out.
void AddReverb(std::span<const float> send, Stereo& out, float wet, float room, float damp) {
    struct Comb {
        std::vector<float> buf;
        std::size_t i = 0;
        float store = 0;
        float Run(float x, float fb, float damp) {
            const float y = buf[i];
            // A lowpass inside the feedback loop: the higher `damp` is, the faster the high
            // frequencies die away with each pass.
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
    // The right side's delay lines are this many samples longer, so the two sides differ and a
    // mono send comes out wide.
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
    // Ranges from 0.7 to 0.98; it must stay below 1 or the combs would never die away.
    const float fb = 0.7f + 0.28f * std::clamp(room, 0.0f, 1.0f);
    const std::size_t n = std::min(send.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A comb can build up to 1 / (1 - fb) times its input, which is 50 at the largest room,
        // and six are summed, so the input is scaled well down.
        const float in = send[i] * 0.025f;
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

void AddReverb(const Stereo& send, Stereo& out, float wet, float room, float damp) {
    std::vector<float> mono(send.size());
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = send.l[i] + send.r[i];
    AddReverb(mono, out, wet, room, damp);
}

// The send enters only the left line, and each line feeds the other. With a delay of 0.25 s, an
// impulse is heard left at 0.25 s, right at 0.5 s and left again at 0.75 s. Each crossing applies
// the feedback and the lowpass, so later echoes are quieter and duller.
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
    // A constant input shrinks by this factor per frame, reaching 1/e after about 667 frames.
    // Closer to 1 spares more bass but removes the offset more slowly.
    constexpr float kR = 0.9985f;
    float xl = 0, yl = 0, xr = 0, yr = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Copied before the samples are overwritten, as the next step needs the previous input,
        // not the output.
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
        // The remainder lets a tail longer than the loop wrap more than once: with a loop of 1000,
        // frame 2300 lands on 300. `loop` must not be zero when there is a tail.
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
    // `s` must hold at least `loop` frames, since the subtraction is unsigned. The frames beyond
    // the loop limit how long the fade can be.
    fade = std::min(fade, s.size() - loop);
    for (std::size_t i = 0; i < fade; ++i) {
        // The squares of sine and cosine add up to 1, which keeps the power even. At the first
        // frame the outgoing weight is almost 1, so the loop opens with the frame that followed
        // its last one.
        const float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade) * kPi * 0.5f;
        const float in = std::sin(w), outW = std::cos(w);
        s.l[i] = s.l[i] * in + s.l[loop + i] * outW;
        s.r[i] = s.r[i] * in + s.r[loop + i] * outW;
    }
    s.l.resize(loop);
    s.r.resize(loop);
}

// Works on `s` in place, so the buffer is changed for one-shot sounds. Loops skip the DC filter
// and the fade, which would break the join between their end and their start.
AudioClip ToClip(std::string name, Stereo& s, int channels, float peakDb, bool loop) {
    if (!loop) {
        DcBlock(s);
        const std::size_t fade = std::min<std::size_t>(s.size(), Frames(0.008));
        for (std::size_t i = 0; i < fade; ++i) {
            // Counts back from the end, so the very last frame is multiplied by 0.
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            s.l[s.size() - 1 - i] *= g;
            s.r[s.size() - 1 - i] *= g;
        }
    }
    float peak = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (channels == 1) {
            // The peak is taken from the mono mix that will be written, as opposite sides may
            // partly cancel.
            peak = std::max(peak, std::fabs(0.5f * (s.l[i] + s.r[i])));
        } else {
            peak = std::max({peak, std::fabs(s.l[i]), std::fabs(s.r[i])});
        }
    }
    // The requested level is capped at 0.891, about -1 dB. At 0 dB, a peak of 2.0 is scaled to
    // 29195. Silence gets a scale of 0 instead of a division by zero.
    const float scale = peak > 0 ? std::min(std::pow(10.0f, peakDb / 20.0f), 0.891f) * 32767.0f / peak : 0.0f;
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
    return AudioClip(std::move(name), channels, std::move(pcm), loop);
}

void Kick(Stereo& out, double t, float vel) {
    // The pitch starts at 52 * 2.6, about 135 Hz, and drops toward 52 Hz with a time constant of
    // 0.03 s, which makes the thump.
    const Patch p{.attack = 0.001f, .decay = 0.11f, .sustain = 0, .release = 0.05f, .pitchDrop = 1.6f,
                  .pitchTau = 0.03f};
    AddTone(out, t, 0.22, 52.0f, vel, 0, p);
}

void Hat(Stereo& out, double t, float vel, float pan, Noise& rng, float decay) {
    // The length is four decay times, by which the level is down to about 2 %, so the end is
    // barely heard.
    const NoisePatch p{.attack = 0.0005f, .decay = decay, .length = decay * 4.0f, .mode = NoiseFilter::High, .hz = 7500,
                       .q = 0.7f};
    AddNoise(out, t, vel, pan, p, rng);
}

void Snare(Stereo& out, double t, float vel, Noise& rng) {
    const NoisePatch n{.attack = 0.001f, .decay = 0.055f, .length = 0.2f, .mode = NoiseFilter::Band, .hz = 1900,
                       .q = 0.8f};
    AddNoise(out, t, vel, 0.05f, n, rng);
    // The drum's body under the noise: a tone falling from 266 Hz toward 190 Hz, at about a third
    // of the velocity.
    const Patch body{.attack = 0.001f, .decay = 0.045f, .sustain = 0, .release = 0.04f, .pitchDrop = 0.4f,
                     .pitchTau = 0.015f};
    AddTone(out, t, 0.12, 190.0f, vel * 0.35f, 0, body);
}

}  // namespace rs::synth
