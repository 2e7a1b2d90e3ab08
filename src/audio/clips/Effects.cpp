/*
 * Synthesises the game's short cues in code. Each recipe sizes a stereo buffer with Frames, mixes
 * enveloped tones and filtered noise into it at set start times, and returns it by value; many
 * then add reverb through a second copy of the buffer. Recipes share no mutable state: each noise
 * generator is local and built from a constant, so a change to one recipe cannot shift the random
 * draws of another. Times are in seconds, and a buffer has to be long enough for its last note's
 * start, length and release together.
 */
#include "audio/clips/Recipes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace GameRecipes {

using namespace rs::synth;

Stereo ButtonClick() {
    Stereo s(Frames(0.075));
    Noise rng(11);
    // A small wooden "tock": a fast pitch-dropped partial with a fainter inharmonic one.
    const Patch tock{.attack = 0.0008f, .decay = 0.012f, .sustain = 0, .release = 0.012f, .pitchDrop = 0.5f,
                     .pitchTau = 0.006f};
    AddTone(s, 0, 0.05, 1250.0f, 1.0f, 0, tock);
    Patch ring = tock;
    // The upper partial decays in half the time of the main one, so the brightness goes first.
    // 3370 / 1250 is about 2.7, not a whole number, which keeps the two from fusing into one
    // musical pitch.
    ring.decay = 0.006f;
    ring.pitchDrop = 0.2f;
    AddTone(s, 0, 0.04, 3370.0f, 0.3f, 0, ring);
    const NoisePatch tick{.attack = 0.0003f, .decay = 0.003f, .length = 0.02f, .hz = 4500, .q = 1.2f};
    AddNoise(s, 0, 0.6f, 0, tick, rng);
    return s;
}

// Four notes start 0.06 s apart and overlap into a chord while moving from left to right: pan runs
// -0.45, -0.15, 0.15, 0.45. The last note is the loudest, at 0.9 against 0.7.
Stereo SpecialCue() {
    Stereo dry(Frames(1.5));
    const Patch glass{.wave = Wave::Fm, .attack = 0.002f, .decay = 0.35f, .sustain = 0, .release = 0.3f,
                      .fmRatio = 2.0f, .fmIndex = 2.2f, .fmFloor = 0.3f, .fmTau = 0.08f, .sineMix = 0.15f,
                      .sineRatio = 2.0f};
    const std::array<int, 4> notes = {79, 83, 86, 91};  // G major, rising
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const float pan = -0.45f + 0.3f * static_cast<float>(k);
        AddTone(dry, 0.06 * static_cast<double>(k), 0.7, MidiHz(static_cast<float>(notes[k])), k == 3 ? 0.9f : 0.7f, pan, glass);
    }
    // The reverb reads the dry buffer and adds to a separate one, so its input stays free of its
    // own output. Starting from a copy keeps the direct sound in the result.
    Stereo out = dry;
    AddReverb(dry, out, 0.35f, 0.6f, 0.4f);
    return out;
}

Stereo CoinChime() {
    Stereo dry(Frames(0.85));
    const Patch coin{.wave = Wave::Square, .attack = 0.001f, .decay = 0.18f, .sustain = 0.2f, .release = 0.15f,
                     .cutoff = 4200, .q = 0.7f, .sineMix = 0.35f, .sineRatio = 2.0f, .gain = 0.7f};
    // The second note enters at 0.075 s, just after this one's 0.07 s length, so the release of
    // the first rings under it. From 83 to 88 is five semitones, a rising fourth.
    AddTone(dry, 0.0, 0.07, MidiHz(83), 0.8f, -0.1f, coin);  // B5
    AddTone(dry, 0.075, 0.42, MidiHz(88), 1.0f, 0.1f, coin);  // E6
    Stereo out = dry;
    AddReverb(dry, out, 0.2f, 0.45f, 0.5f);
    return out;
}

Stereo NegativeBuzz() {
    Stereo s(Frames(0.5));
    const Patch buzz{.wave = Wave::Saw, .voices = 3, .detuneCents = 12, .attack = 0.006f, .decay = 0.2f,
                     .sustain = 0.7f, .release = 0.07f, .cutoff = 1000, .cutoffEnv = 900, .filterTau = 0.08f, .q = 1.1f,
                     .sineMix = 0.4f, .sineRatio = 0.5f};
    // From 57 to 53 is a fall of four semitones; the 0.03 s between the end of this note and the
    // next start keeps them apart as two buzzes.
    AddTone(s, 0.0, 0.13, MidiHz(57), 0.9f, 0, buzz);   // A3
    AddTone(s, 0.16, 0.22, MidiHz(53), 1.0f, 0, buzz);  // F3, falling
    return s;
}

Stereo FillComplete() {
    Stereo dry(Frames(1.4));
    Noise rng(31);
    // The nozzle's shut-off clunk, then a two-tone ding.
    const Patch clunk{.attack = 0.001f, .decay = 0.05f, .sustain = 0, .release = 0.03f, .pitchDrop = 1.0f,
                      .pitchTau = 0.01f};
    AddTone(dry, 0, 0.1, 140.0f, 0.7f, 0, clunk);
    const NoisePatch knock{.attack = 0.0005f, .decay = 0.02f, .length = 0.08f, .mode = NoiseFilter::Low, .hz = 900};
    AddNoise(dry, 0, 0.5f, 0, knock, rng);
    const Patch tine{.wave = Wave::Fm, .attack = 0.002f, .decay = 0.5f, .sustain = 0, .release = 0.35f, .fmRatio = 1.0f,
                     .fmIndex = 2.0f, .fmFloor = 0.4f, .fmTau = 0.15f, .sineMix = 0.2f, .sineRatio = 3.0f};
    // The ding waits 0.09 s so the clunk is heard by itself. A5 and E6 sound together, then A6
    // follows 0.15 s later, an octave above the first. Its start, length and release add up to
    // 1.39 s of the 1.4 s buffer, so a longer tail needs a longer buffer.
    AddTone(dry, 0.09, 0.8, MidiHz(81), 0.7f, -0.2f, tine);  // A5
    AddTone(dry, 0.09, 0.8, MidiHz(88), 0.5f, 0.2f, tine);   // E6
    AddTone(dry, 0.24, 0.8, MidiHz(93), 0.6f, 0.0f, tine);   // A6
    Stereo out = dry;
    AddReverb(dry, out, 0.3f, 0.55f, 0.45f);
    return out;
}

Stereo ShutterRolling() {
    Stereo s(Frames(1.75));
    Noise rng(41);
    // A roll-up shutter: a run of slats clattering past the guide, a low rumble, then the stop.
    NoisePatch slat{.attack = 0.0005f, .decay = 0.008f, .length = 0.03f, .q = 3.0f};
    const Patch ring{.attack = 0.0008f, .decay = 0.015f, .sustain = 0, .release = 0.01f};
    const double runEnd = 1.35;
    // The loop header has no step: t moves on at the bottom of the body, so a continue placed
    // above that line would never end.
    for (double t = 0.04; t < runEnd;) {
        // Level fades in over the first 0.12 s and then sinks slowly. At t = 0.04 it is 0.33 *
        // 0.99, about 0.33; close to 1.35 s it is about 0.75.
        const float swell = static_cast<float>(std::min(1.0, t / 0.12) * (1.0 - 0.25 * t / runEnd));
        slat.hz = rng.Uniform(1800.0f, 3200.0f);
        AddNoise(s, t, swell * rng.Uniform(0.35f, 0.6f), 0, slat, rng);
        for (float partial : {1130.0f, 2410.0f, 3780.0f})
            AddTone(s, t, 0.03, partial * rng.Uniform(0.97f, 1.03f), swell * 0.05f, 0, ring);
        // About 22 slats a second, each gap varied by up to 15 percent (roughly 0.039 to 0.052 s)
        // so the rattle does not turn into a steady buzz. That gives close to 29 slats over the
        // run.
        t += (1.0 / 22.0) * rng.Uniform(0.85f, 1.15f);
    }
    // Lasts 1.4 s, a little past the thud at 1.38 s, so no silence opens between the run and the
    // stop. The decay of 5 s is far longer than the burst, which keeps the level nearly even.
    const NoisePatch rumble{.attack = 0.1f, .decay = 5.0f, .length = static_cast<float>(runEnd) + 0.05f,
                            .mode = NoiseFilter::Low, .hz = 200, .q = 0.7f};
    AddNoise(s, 0, 0.5f, 0, rumble, rng);
    const Patch thud{.attack = 0.001f, .decay = 0.08f, .sustain = 0, .release = 0.05f, .pitchDrop = 0.8f,
                     .pitchTau = 0.02f};
    AddTone(s, runEnd + 0.03, 0.2, 70.0f, 1.0f, 0, thud);
    const NoisePatch knock{.attack = 0.0005f, .decay = 0.03f, .length = 0.12f, .mode = NoiseFilter::Low, .hz = 650};
    AddNoise(s, runEnd + 0.03, 0.7f, 0, knock, rng);
    const Patch clang{.attack = 0.001f, .decay = 0.12f, .sustain = 0, .release = 0.08f};
    AddTone(s, runEnd + 0.03, 0.25, 620.0f, 0.12f, 0, clang);
    AddTone(s, runEnd + 0.03, 0.25, 1480.0f, 0.08f, 0, clang);
    return s;
}

Stereo PickUp() {
    Stereo s(Frames(0.2));
    Noise rng(51);
    // A negative pitchDrop makes the tone glide upwards, the reverse of the falling tone in
    // PutBack.
    const Patch lift{.attack = 0.003f, .decay = 0.06f, .sustain = 0, .release = 0.04f, .pitchDrop = -0.5f,
                     .pitchTau = 0.03f, .sineMix = 0.25f, .sineRatio = 2.0f};
    AddTone(s, 0, 0.12, 880.0f, 1.0f, 0, lift);
    const NoisePatch grab{.attack = 0.001f, .decay = 0.02f, .length = 0.06f, .hz = 1500, .q = 0.8f};
    AddNoise(s, 0, 0.3f, 0, grab, rng);
    return s;
}

Stereo PutBack() {
    Stereo s(Frames(0.25));
    Noise rng(61);
    const Patch drop{.attack = 0.003f, .decay = 0.07f, .sustain = 0, .release = 0.04f, .pitchDrop = 0.9f,
                     .pitchTau = 0.025f, .sineMix = 0.2f, .sineRatio = 2.0f};
    AddTone(s, 0, 0.11, 330.0f, 0.8f, 0, drop);
    const Patch thud{.attack = 0.001f, .decay = 0.04f, .sustain = 0, .release = 0.03f, .pitchDrop = 0.5f,
                     .pitchTau = 0.01f};
    // Thud and knock share the 0.05 s start so they are heard as one contact, while the falling
    // tone is still sounding.
    AddTone(s, 0.05, 0.1, 130.0f, 1.0f, 0, thud);
    const NoisePatch knock{.attack = 0.0005f, .decay = 0.015f, .length = 0.06f, .mode = NoiseFilter::Low, .hz = 900};
    AddNoise(s, 0.05, 0.45f, 0, knock, rng);
    return s;
}

namespace {

// Shared base for the struck-metal sounds. A whole-number ratio gives harmonic overtones, as in
// the chimes that pass 1.0; values such as 1.41, 3.5 or 3.7 give inharmonic, more metallic ones.
// Sustain is 0, so decay sets how long a note rings while it is held.
Patch Bell(float ratio, float index, float decay) {
    return {.wave = Wave::Fm, .attack = 0.002f, .decay = decay, .sustain = 0, .release = 0.3f, .fmRatio = ratio,
            .fmIndex = index, .fmFloor = 0.2f, .fmTau = 0.12f, .sineMix = 0.15f, .sineRatio = 2.0f};
}

// A short metallic tick: coins, keys, the register's mechanism.
void Clink(Stereo& s, double t, float hz, float vel, float pan) {
    Patch p = Bell(3.7f, 1.6f, 0.07f);
    // Bell's release of 0.3 s would smear a run of quick ticks together; 0.08 s keeps them
    // separate.
    p.release = 0.08f;
    AddTone(s, t, 0.09, hz, vel, pan, p);
}

// Takes the buffer by value so callers can move theirs in, then mixes the reverb into a copy while
// the dry signal stays unchanged as the reverb's input.
Stereo WithRoom(Stereo dry, float wet, float room) {
    Stereo out = dry;
    AddReverb(dry, out, wet, room, 0.45f);
    return out;
}

}  // namespace

Stereo CarLeavingAngry() {
    Stereo s(Frames(1.6));
    Noise rng(111);
    // Two blasts of a two-tone horn, the second held, then the engine revving away.
    const Patch horn{.wave = Wave::Square, .voices = 2, .detuneCents = 8, .attack = 0.01f, .decay = 0.3f,
                     .sustain = 0.85f, .release = 0.05f, .cutoff = 2400, .q = 1.2f, .gain = 0.5f};
    // The blasts cover 0 to 0.16 s and 0.24 to 0.69 s, so the engine at 0.7 s comes in as the horn
    // lets go. Each blast is a pair of tones about a major third apart.
    for (auto [start, len] : {std::pair{0.0, 0.16}, std::pair{0.24, 0.45}}) {
        AddTone(s, start, len, 349.0f, 1.0f, -0.1f, horn);
        AddTone(s, start, len, 440.0f, 0.9f, 0.1f, horn);
    }
    // A rising pitch: the revs climb.
    const Patch engine{.wave = Wave::Saw, .voices = 2, .detuneCents = 15, .attack = 0.05f, .decay = 0.5f,
                       .sustain = 0.6f, .release = 0.35f, .cutoff = 500, .cutoffEnv = 700, .filterTau = 0.3f,
                       .pitchDrop = -0.6f, .pitchTau = 0.25f, .gain = 0.6f};
    // Start, length and release come to exactly the buffer's 1.6 s; lengthening any of them calls
    // for a longer buffer. Engine and tyres both sit to the right, as the car moves off.
    AddTone(s, 0.7, 0.55, 95.0f, 1.0f, 0.3f, engine);
    const NoisePatch tyres{.attack = 0.03f, .decay = 0.25f, .length = 0.5f, .hz = 2600, .q = 4.0f, .sweepTo = 1800};
    AddNoise(s, 0.72, 0.25f, 0.4f, tyres, rng);
    return s;
}

Stereo NotificationChime() {
    // Two soft bell notes, a fourth apart and rising: "look up", not "money".
    Stereo dry(Frames(1.1));
    // Ratio 1.0 and a low index keep the overtones harmonic and few, which makes this softer than
    // the register's bell.
    const Patch bell = Bell(1.0f, 1.2f, 0.35f);
    AddTone(dry, 0.0, 0.4, MidiHz(84), 0.8f, -0.15f, bell);  // C6
    AddTone(dry, 0.14, 0.6, MidiHz(89), 1.0f, 0.15f, bell);  // F6
    return WithRoom(std::move(dry), 0.3f, 0.55f);
}

Stereo MoneyArrives() {
    // Coins dropping into the till: a little run of clinks, the last ones settling.
    Stereo dry(Frames(0.7));
    Noise rng(121);
    double t = 0;
    for (int k = 0; k < 5; ++k) {
        // Loudness steps down 1.0, 0.88, 0.76, 0.64, 0.52. Even with the longest gaps the fifth
        // clink starts by 0.34 s and ends by about 0.51 s, inside the 0.7 s buffer.
        Clink(dry, t, rng.Uniform(2300.0f, 3400.0f), 1.0f - 0.12f * static_cast<float>(k), rng.Uniform(-0.4f, 0.4f));
        t += rng.Uniform(0.045f, 0.085f);
    }
    return WithRoom(std::move(dry), 0.18f, 0.4f);
}

Stereo LevelUp() {
    // A rising arpeggio into a held major chord, with a sparkle on top.
    Stereo dry(Frames(1.9));
    const Patch lead{.wave = Wave::Square, .voices = 2, .detuneCents = 6, .spread = 0.3f, .attack = 0.004f,
                     .decay = 0.15f, .sustain = 0.6f, .release = 0.12f, .cutoff = 3600, .gain = 0.4f};
    const std::array<int, 4> run = {72, 76, 79, 84};  // C E G C
    for (std::size_t k = 0; k < run.size(); ++k)
        AddTone(dry, 0.09 * static_cast<double>(k), 0.09, MidiHz(static_cast<float>(run[k])), 0.8f, 0, lead);
    // Copying the lead keeps its two detuned voices, spread and cutoff, so the chord sounds like
    // the same instrument. The gain is lower because four notes add up at once.
    Patch chord = lead;
    chord.wave = Wave::Saw;
    chord.attack = 0.01f;
    chord.decay = 0.6f;
    chord.sustain = 0.5f;
    chord.release = 0.5f;
    chord.vibRate = 5.5f;
    chord.vibCents = 8;
    chord.vibDelay = 0.2f;
    chord.gain = 0.25f;
    const std::array<float, 4> major = {MidiHz(72), MidiHz(76), MidiHz(79), MidiHz(84)};
    // Starts at 0.36 s, which is 4 * 0.09, the moment the run's last note reaches its full length.
    // Changing the run's step or note count means moving this too.
    AddChord(dry, 0.36, 0.8, major, 1.0f, 0, 0.25f, chord);
    const Patch sparkle = Bell(3.5f, 1.0f, 0.2f);
    for (int k = 0; k < 4; ++k)
        AddTone(dry, 0.4 + 0.07 * k, 0.2, MidiHz(static_cast<float>(96 + 3 * k)), 0.35f, k % 2 ? 0.5f : -0.5f, sparkle);
    return WithRoom(std::move(dry), 0.35f, 0.6f);
}

Stereo DoorChime() {
    // The shop door's "ding-dong": two bar-chime notes, a major third falling.
    Stereo dry(Frames(1.9));
    Patch bar = Bell(1.0f, 1.5f, 0.7f);
    bar.sineRatio = 4.0f;
    bar.sineMix = 0.1f;
    AddTone(dry, 0.0, 0.6, MidiHz(76), 0.9f, -0.2f, bar);   // E5
    // Starts before the first note's 0.6 s is over, so the two chimes overlap.
    AddTone(dry, 0.42, 0.9, MidiHz(72), 1.0f, 0.2f, bar);   // C5
    return WithRoom(std::move(dry), 0.3f, 0.6f);
}

Stereo ReceiptPrinter() {
    // A thermal printer: the feed motor's whine under bursts of line ticks, then the tear.
    Stereo s(Frames(1.3));
    Noise rng(131);
    const NoisePatch tick{.attack = 0.0003f, .decay = 0.002f, .length = 0.006f, .hz = 3200, .q = 2.0f};
    // Six bursts, at 0.05, 0.21, 0.37, 0.53, 0.69 and 0.85 s, each 0.11 s long with 0.05 s of
    // motor alone after it. Ticks come every 0.00625 s, 18 to a burst, and last 0.006 s, so
    // neighbours do not overlap.
    for (double line = 0.05; line < 0.95; line += 0.16)
        for (double t = line; t < line + 0.11; t += 1.0 / 160.0) AddNoise(s, t, rng.Uniform(0.35f, 0.5f), 0, tick, rng);
    const Patch motor{.wave = Wave::Saw, .attack = 0.03f, .sustain = 1, .release = 0.05f, .cutoff = 900, .q = 2.0f,
                      .gain = 0.18f};
    // Full sustain holds the whine level across the gaps between bursts; its length ends at 0.98
    // s, just ahead of the tear at 1.02 s.
    AddTone(s, 0.03, 0.95, 180.0f, 1.0f, 0, motor);
    const NoisePatch tear{.attack = 0.005f, .decay = 0.08f, .length = 0.22f, .hz = 5000, .q = 0.8f, .sweepTo = 2200};
    AddNoise(s, 1.02, 0.7f, 0, tear, rng);
    return s;
}

Stereo CustomerServed() {
    // A bright, friendly rising pair, like a "thank you".
    Stereo dry(Frames(0.8));
    // The small negative pitchDrop lets each note scoop up into its pitch.
    const Patch pluck{.wave = Wave::Triangle, .attack = 0.002f, .decay = 0.18f, .sustain = 0.2f, .release = 0.15f,
                      .pitchDrop = -0.06f, .pitchTau = 0.02f, .sineMix = 0.5f};
    AddTone(dry, 0.0, 0.12, MidiHz(79), 0.8f, -0.1f, pluck);  // G5
    AddTone(dry, 0.11, 0.3, MidiHz(86), 1.0f, 0.1f, pluck);   // D6
    return WithRoom(std::move(dry), 0.2f, 0.45f);
}

Stereo CashRegister() {
    // Two key clacks, the drawer sliding out, and the bell: "ka-ching".
    Stereo dry(Frames(1.3));
    Noise rng(141);
    const NoisePatch clack{.attack = 0.0005f, .decay = 0.01f, .length = 0.04f, .mode = NoiseFilter::Band, .hz = 1800,
                           .q = 1.5f};
    AddNoise(dry, 0.0, 0.8f, -0.1f, clack, rng);
    AddNoise(dry, 0.09, 0.7f, 0.1f, clack, rng);
    const NoisePatch drawer{.attack = 0.02f, .decay = 0.15f, .length = 0.25f, .mode = NoiseFilter::Low, .hz = 700,
                            .sweepTo = 300};
    AddNoise(dry, 0.18, 0.8f, 0, drawer, rng);
    // The uneven ratio of 1.41 and the high index give a clangy bell. It strikes 0.02 s after the
    // drawer starts, so the two are heard as one action.
    Patch bell = Bell(1.41f, 2.5f, 0.45f);
    AddTone(dry, 0.2, 0.5, 2093.0f, 0.9f, 0.1f, bell);
    AddTone(dry, 0.2, 0.5, 2637.0f, 0.6f, -0.1f, bell);
    return WithRoom(std::move(dry), 0.25f, 0.5f);
}

Stereo Splash() {
    // Water thrown at a panel: a broad burst falling in pitch, and droplets after it.
    Stereo s(Frames(1.0));
    Noise rng(151);
    const NoisePatch sheet{.attack = 0.004f, .decay = 0.18f, .length = 0.55f, .hz = 3500, .q = 0.6f, .sweepTo = 700};
    AddNoise(s, 0.0, 1.0f, 0, sheet, rng);
    // The copy keeps the sheet's envelope and length, so the low layer swells and fades with the
    // bright one and only the filter differs.
    NoisePatch body = sheet;
    body.mode = NoiseFilter::Low;
    body.hz = 500;
    body.sweepTo = 250;
    AddNoise(s, 0.0, 0.6f, 0, body, rng);
    const Patch drop{.attack = 0.001f, .decay = 0.012f, .sustain = 0, .release = 0.01f, .pitchDrop = -0.5f,
                     .pitchTau = 0.01f};
    // Gaps average 0.06 s, which makes roughly a dozen droplets. The last starts before 0.85 s and
    // is over by about 0.89 s, within the 1 s buffer.
    for (double t = 0.12; t < 0.85; t += rng.Uniform(0.03f, 0.09f))
        AddTone(s, t, 0.03, rng.Uniform(700.0f, 1500.0f), rng.Uniform(0.1f, 0.3f), rng.Uniform(-0.6f, 0.6f), drop);
    return s;
}

Stereo Celebration() {
    // A washed car: a brassy three-chord fanfare (I IV V I) with bells running over it.
    Stereo dry(Frames(2.4));
    const Patch brass{.wave = Wave::Saw, .voices = 3, .detuneCents = 9, .spread = 0.5f, .attack = 0.02f, .decay = 0.3f,
                      .sustain = 0.7f, .release = 0.25f, .cutoff = 1200, .cutoffEnv = 2500, .filterTau = 0.12f,
                      .gain = 0.25f};
    // Inversions are chosen so the top voice climbs by small steps, 67, 69, 71, 72, instead of
    // jumping with the roots.
    const std::array<std::array<int, 3>, 4> chords = {{{60, 64, 67}, {60, 65, 69}, {62, 67, 71}, {64, 67, 72}}};
    // Each chord ends 0.04 to 0.06 s before the next begins, so the brass is struck anew each
    // time; the last one is held for 0.9 s.
    const std::array<double, 4> at = {0.0, 0.22, 0.44, 0.7}, len = {0.16, 0.16, 0.22, 0.9};
    for (std::size_t k = 0; k < chords.size(); ++k) {
        std::array<float, 3> hz{};
        for (std::size_t n = 0; n < 3; ++n) hz[n] = MidiHz(static_cast<float>(chords[k][n]));
        AddChord(dry, at[k], len[k], hz, 1.0f, 0, 0.3f, brass);
    }
    const Patch bell = Bell(3.5f, 1.2f, 0.25f);
    // The bells begin with the held chord at 0.7 s and climb twice: 84, 88, 92, 96, then the same
    // shape five semitones higher, 89, 93, 97, 101.
    for (int k = 0; k < 8; ++k)
        AddTone(dry, 0.7 + 0.08 * k, 0.2, MidiHz(static_cast<float>(84 + 4 * (k % 4) + 5 * (k / 4))), 0.4f,
                k % 2 ? 0.55f : -0.55f, bell);
    return WithRoom(std::move(dry), 0.35f, 0.6f);
}

}  // namespace GameRecipes
