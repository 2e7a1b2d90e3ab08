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
    return s;
}

Stereo SpecialCue() {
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
    return out;
}

Stereo CoinChime() {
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
    return out;
}

Stereo NegativeBuzz() {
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
    return s;
}

Stereo FillComplete() {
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
    return out;
}

Stereo ShutterRolling() {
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
    return s;
}

Stereo PickUp() {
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
    return s;
}

Stereo PutBack() {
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
    return s;
}

namespace {

Patch Bell(float ratio, float index, float decay) {
    Patch p;
    p.wave = Wave::Fm;
    p.fmRatio = ratio;
    p.fmIndex = index;
    p.fmFloor = 0.2f;
    p.fmTau = 0.12f;
    p.attack = 0.002f;
    p.decay = decay;
    p.sustain = 0;
    p.release = 0.3f;
    p.sineMix = 0.15f;
    p.sineRatio = 2.0f;
    return p;
}

// A short metallic tick: coins, keys, the register's mechanism.
void Clink(Stereo& s, double t, float hz, float vel, float pan) {
    Patch p = Bell(3.7f, 1.6f, 0.07f);
    p.release = 0.08f;
    AddTone(s, t, 0.09, hz, vel, pan, p);
}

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
    Patch horn;
    horn.wave = Wave::Square;
    horn.voices = 2;
    horn.detuneCents = 8;
    horn.cutoff = 2400;
    horn.q = 1.2f;
    horn.attack = 0.01f;
    horn.decay = 0.3f;
    horn.sustain = 0.85f;
    horn.release = 0.05f;
    horn.gain = 0.5f;
    for (auto [start, len] : {std::pair{0.0, 0.16}, std::pair{0.24, 0.45}}) {
        AddTone(s, start, len, 349.0f, 1.0f, -0.1f, horn);
        AddTone(s, start, len, 440.0f, 0.9f, 0.1f, horn);
    }
    Patch engine;
    engine.wave = Wave::Saw;
    engine.voices = 2;
    engine.detuneCents = 15;
    engine.cutoff = 500;
    engine.cutoffEnv = 700;
    engine.filterTau = 0.3f;
    engine.attack = 0.05f;
    engine.decay = 0.5f;
    engine.sustain = 0.6f;
    engine.release = 0.35f;
    engine.pitchDrop = -0.6f;  // the revs climb
    engine.pitchTau = 0.25f;
    engine.gain = 0.6f;
    AddTone(s, 0.7, 0.55, 95.0f, 1.0f, 0.3f, engine);
    NoisePatch tyres;
    tyres.attack = 0.03f;
    tyres.decay = 0.25f;
    tyres.length = 0.5f;
    tyres.hz = 2600;
    tyres.q = 4.0f;
    tyres.sweepTo = 1800;
    AddNoise(s, 0.72, 0.25f, 0.4f, tyres, rng);
    return s;
}

Stereo NotificationChime() {
    // Two soft bell notes, a fourth apart and rising: "look up", not "money".
    Stereo dry(Frames(1.1));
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
        Clink(dry, t, rng.Uniform(2300.0f, 3400.0f), 1.0f - 0.12f * static_cast<float>(k), rng.Uniform(-0.4f, 0.4f));
        t += rng.Uniform(0.045f, 0.085f);
    }
    return WithRoom(std::move(dry), 0.18f, 0.4f);
}

Stereo LevelUp() {
    // A rising arpeggio into a held major chord, with a sparkle on top.
    Stereo dry(Frames(1.9));
    Patch lead;
    lead.wave = Wave::Square;
    lead.voices = 2;
    lead.detuneCents = 6;
    lead.spread = 0.3f;
    lead.cutoff = 3600;
    lead.attack = 0.004f;
    lead.decay = 0.15f;
    lead.sustain = 0.6f;
    lead.release = 0.12f;
    lead.gain = 0.4f;
    const std::array<int, 4> run = {72, 76, 79, 84};  // C E G C
    for (std::size_t k = 0; k < run.size(); ++k)
        AddTone(dry, 0.09 * static_cast<double>(k), 0.09, MidiHz(static_cast<float>(run[k])), 0.8f, 0, lead);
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
    AddTone(dry, 0.42, 0.9, MidiHz(72), 1.0f, 0.2f, bar);   // C5
    return WithRoom(std::move(dry), 0.3f, 0.6f);
}

Stereo ReceiptPrinter() {
    // A thermal printer: the feed motor's whine under bursts of line ticks, then the tear.
    Stereo s(Frames(1.3));
    Noise rng(131);
    NoisePatch tick;
    tick.attack = 0.0003f;
    tick.decay = 0.002f;
    tick.length = 0.006f;
    tick.hz = 3200;
    tick.q = 2.0f;
    for (double line = 0.05; line < 0.95; line += 0.16)
        for (double t = line; t < line + 0.11; t += 1.0 / 160.0) AddNoise(s, t, rng.Uniform(0.35f, 0.5f), 0, tick, rng);
    Patch motor;
    motor.wave = Wave::Saw;
    motor.cutoff = 900;
    motor.q = 2.0f;
    motor.attack = 0.03f;
    motor.sustain = 1;
    motor.release = 0.05f;
    motor.gain = 0.18f;
    AddTone(s, 0.03, 0.95, 180.0f, 1.0f, 0, motor);
    NoisePatch tear;
    tear.attack = 0.005f;
    tear.decay = 0.08f;
    tear.length = 0.22f;
    tear.hz = 5000;
    tear.q = 0.8f;
    tear.sweepTo = 2200;
    AddNoise(s, 1.02, 0.7f, 0, tear, rng);
    return s;
}

Stereo CustomerServed() {
    // A bright, friendly rising pair, like a "thank you".
    Stereo dry(Frames(0.8));
    Patch pluck;
    pluck.wave = Wave::Triangle;
    pluck.sineMix = 0.5f;
    pluck.attack = 0.002f;
    pluck.decay = 0.18f;
    pluck.sustain = 0.2f;
    pluck.release = 0.15f;
    pluck.pitchDrop = -0.06f;
    pluck.pitchTau = 0.02f;
    AddTone(dry, 0.0, 0.12, MidiHz(79), 0.8f, -0.1f, pluck);  // G5
    AddTone(dry, 0.11, 0.3, MidiHz(86), 1.0f, 0.1f, pluck);   // D6
    return WithRoom(std::move(dry), 0.2f, 0.45f);
}

Stereo CashRegister() {
    // Two key clacks, the drawer sliding out, and the bell: "ka-ching".
    Stereo dry(Frames(1.3));
    Noise rng(141);
    NoisePatch clack;
    clack.attack = 0.0005f;
    clack.decay = 0.01f;
    clack.length = 0.04f;
    clack.mode = NoiseFilter::Band;
    clack.hz = 1800;
    clack.q = 1.5f;
    AddNoise(dry, 0.0, 0.8f, -0.1f, clack, rng);
    AddNoise(dry, 0.09, 0.7f, 0.1f, clack, rng);
    NoisePatch drawer;
    drawer.attack = 0.02f;
    drawer.decay = 0.15f;
    drawer.length = 0.25f;
    drawer.mode = NoiseFilter::Low;
    drawer.hz = 700;
    drawer.sweepTo = 300;
    AddNoise(dry, 0.18, 0.8f, 0, drawer, rng);
    Patch bell = Bell(1.41f, 2.5f, 0.45f);
    AddTone(dry, 0.2, 0.5, 2093.0f, 0.9f, 0.1f, bell);
    AddTone(dry, 0.2, 0.5, 2637.0f, 0.6f, -0.1f, bell);
    return WithRoom(std::move(dry), 0.25f, 0.5f);
}

Stereo Splash() {
    // Water thrown at a panel: a broad burst falling in pitch, and droplets after it.
    Stereo s(Frames(1.0));
    Noise rng(151);
    NoisePatch sheet;
    sheet.attack = 0.004f;
    sheet.decay = 0.18f;
    sheet.length = 0.55f;
    sheet.hz = 3500;
    sheet.q = 0.6f;
    sheet.sweepTo = 700;
    AddNoise(s, 0.0, 1.0f, 0, sheet, rng);
    NoisePatch body = sheet;
    body.mode = NoiseFilter::Low;
    body.hz = 500;
    body.sweepTo = 250;
    AddNoise(s, 0.0, 0.6f, 0, body, rng);
    Patch drop;
    drop.attack = 0.001f;
    drop.sustain = 0;
    drop.decay = 0.012f;
    drop.release = 0.01f;
    drop.pitchDrop = -0.5f;
    drop.pitchTau = 0.01f;
    for (double t = 0.12; t < 0.85; t += rng.Uniform(0.03f, 0.09f))
        AddTone(s, t, 0.03, rng.Uniform(700.0f, 1500.0f), rng.Uniform(0.1f, 0.3f), rng.Uniform(-0.6f, 0.6f), drop);
    return s;
}

Stereo Celebration() {
    // A washed car: a brassy three-chord fanfare (I IV V I) with bells running over it.
    Stereo dry(Frames(2.4));
    Patch brass;
    brass.wave = Wave::Saw;
    brass.voices = 3;
    brass.detuneCents = 9;
    brass.spread = 0.5f;
    brass.cutoff = 1200;
    brass.cutoffEnv = 2500;
    brass.filterTau = 0.12f;
    brass.attack = 0.02f;
    brass.decay = 0.3f;
    brass.sustain = 0.7f;
    brass.release = 0.25f;
    brass.gain = 0.25f;
    const std::array<std::array<int, 3>, 4> chords = {{{60, 64, 67}, {60, 65, 69}, {62, 67, 71}, {64, 67, 72}}};
    const std::array<double, 4> at = {0.0, 0.22, 0.44, 0.7}, len = {0.16, 0.16, 0.22, 0.9};
    for (std::size_t k = 0; k < chords.size(); ++k) {
        std::array<float, 3> hz{};
        for (std::size_t n = 0; n < 3; ++n) hz[n] = MidiHz(static_cast<float>(chords[k][n]));
        AddChord(dry, at[k], len[k], hz, 1.0f, 0, 0.3f, brass);
    }
    const Patch bell = Bell(3.5f, 1.2f, 0.25f);
    for (int k = 0; k < 8; ++k)
        AddTone(dry, 0.7 + 0.08 * k, 0.2, MidiHz(static_cast<float>(84 + 4 * (k % 4) + 5 * (k / 4))), 0.4f,
                k % 2 ? 0.55f : -0.55f, bell);
    return WithRoom(std::move(dry), 0.35f, 0.6f);
}

}  // namespace GameRecipes
