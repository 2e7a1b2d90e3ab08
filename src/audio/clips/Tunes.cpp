/*
 * Writes three pieces of music as plain data: a tempo, bars, a room and a list of parts; no sound
 * is rendered here. Every bar pairs a bass root with four chord tones, given as MIDI note numbers.
 * Drum, bass, chord and arpeggio parts hold a one-bar pattern in beats 0 to 4, while a melody's
 * notes count beats from the start of the tune, 0 to 32. Small helpers build the drum part, the
 * hats and two reusable instrument patches. Each tune function fills its parts first and copies
 * them into the tune last.
 */
#include "audio/clips/Recipes.h"

namespace GameRecipes {

using namespace rs::synth;
using rs::Drum;
using rs::PartKind;
using rs::Tune;
using rs::TunePart;

namespace {

// The kit's usual groove: hits on every bar, lowest-level details last.
TunePart DrumPart(std::uint32_t seed, std::vector<rs::DrumHit> hits, std::vector<rs::DrumHit> lastBar = {}) {
    // Level and reverb send are left for the caller to set. Both lists arrive by value and are
    // moved in, so the caller's own vector stays untouched.
    TunePart p;
    p.name = "drums";
    p.kind = PartKind::Drums;
    p.hits = std::move(hits);
    p.lastBar = std::move(lastBar);
    p.seed = seed;
    return p;
}

// Walks half beats 0 to 3.5, where odd steps are the off-beats. With offBeat 0.3 and onBeat 0.18,
// step 3 lands on beat 1.5 at 0.3 and step 4 on beat 2 at 0.18. The decays alternate in the same
// way.
std::vector<rs::DrumHit> EighthHats(float offBeat, float onBeat, float pan, float offDecay = 0, float onDecay = 0) {
    std::vector<rs::DrumHit> hats;
    for (int h = 0; h < 8; ++h)
        hats.push_back({0.5 * h, Drum::Hat, h % 2 ? offBeat : onBeat, pan, h % 2 ? offDecay : onDecay});
    return hats;
}

// The menu and station tunes both use this patch and differ only in gain, so a change to another
// value here is heard in both.
Patch ElectricPiano(float gain) {
    return {.wave = Wave::Fm, .detuneCents = 4, .spread = 0.3f, .attack = 0.003f, .decay = 0.6f, .sustain = 0.25f,
            .release = 0.25f, .fmRatio = 1.0f, .fmIndex = 1.8f, .fmFloor = 0.2f, .fmTau = 0.25f, .gain = gain};
}

// Eight bare floats in a row: a swapped pair still compiles, so check calls against this order.
// The winning tune passes a short decay and release (0.12, 0.05) for its quick eighths, the
// station tune longer ones (0.4, 0.12).
Patch SawBass(float cutoff, float cutoffEnv, float filterTau, float q, float decay, float sustain, float release,
              float sineMix) {
    return {.wave = Wave::Saw, .attack = 0.004f, .decay = decay, .sustain = sustain, .release = release,
            .cutoff = cutoff, .cutoffEnv = cutoffEnv, .filterTau = filterTau, .q = q, .sineMix = sineMix};
}

}  // namespace

// Eight bars of four beats at 120 BPM make 32 beats of 0.5 s, or 16 s before the tail.
Tune MenuTune() {
    // F major, 120 BPM, eight bars: Fmaj7 Dm7 Bbmaj7 C | Fmaj7 Am7 Bbmaj7 C7.
    Tune t;
    t.bpm = 120;
    // The first number is the bass root, the braces hold the chord: 41 is an F, and 53, 57, 60, 64
    // are F, A, C, E. The voicings stay within 52 to 64 and move little, as from bar one to bar
    // two, where just 64 drops to 62. That leaves the range from 65 up to the main melody.
    t.bars = {{41, {53, 57, 60, 64}}, {38, {53, 57, 60, 62}}, {34, {53, 57, 58, 62}}, {36, {52, 55, 60, 64}},
              {41, {53, 57, 60, 64}}, {33, {52, 55, 57, 60}}, {34, {53, 57, 58, 62}}, {36, {52, 55, 58, 60}}};
    t.room = {0.5f, 0.65f, 0.45f};
    t.tailSeconds = 3.0;

    std::vector<rs::DrumHit> hits = {{0, Drum::Kick, 0.9f}, {2, Drum::Kick, 0.7f}, {1, Drum::Snare, 0.45f},
                                     {3, Drum::Snare, 0.5f}};
    for (const rs::DrumHit& h : EighthHats(0.3f, 0.18f, 0.25f)) hits.push_back(h);
    TunePart drums = DrumPart(81, hits, {{3.5, Drum::Snare, 0.3f}});
    drums.level = 0.8f;
    drums.reverbSend = 0.25f;

    // A bass note's third value counts semitones above the bar's root: over root 41, 7 gives 48
    // (C) and 12 gives 53 (F). Notes end before the next begins, as 1.5 + 0.45 = 1.95 does before
    // 2.5, so the line never overlaps itself.
    TunePart bass;
    bass.name = "bass";
    bass.kind = PartKind::Bass;
    bass.patch = SawBass(380, 650, 0.08f, 0.9f, 0.25f, 0.55f, 0.08f, 0.6f);
    // Root, a push on the and-of-two, the fifth and an octave pickup.
    bass.notes = {{0, 1.4, 0, 1.0f}, {1.5, 0.45, 0, 0.75f}, {2.5, 0.9, 7, 0.75f}, {3.5, 0.45, 12, 0.75f}};
    bass.level = 0.9f;

    TunePart pad;
    pad.name = "pad";
    pad.kind = PartKind::Chords;
    pad.patch = {.wave = Wave::Saw, .voices = 2, .detuneCents = 11, .spread = 0.5f, .attack = 0.25f, .decay = 1.0f,
                 .sustain = 0.8f, .release = 0.6f, .cutoff = 1800, .q = 0.6f, .gain = 0.16f};
    // One chord per bar, let go 0.1 beat (0.05 s) before the next; the patch's much longer release
    // covers the gap.
    pad.notes = {{0, 3.9}};
    pad.level = 0.8f;
    pad.reverbSend = 0.5f;

    TunePart keys;
    keys.name = "keys";
    keys.kind = PartKind::Chords;
    keys.patch = ElectricPiano(0.22f);
    // The chords start on beats 0, 1.5 and 2.5, together with the first three bass notes; move
    // both if the rhythm changes.
    keys.notes = {{0, 1.3, 0, 0.9f}, {1.5, 0.4, 0, 0.55f}, {2.5, 1.2, 0, 0.7f}};
    keys.level = 0.8f;
    keys.reverbSend = 0.5f;

    TunePart lead;
    lead.name = "lead";
    lead.kind = PartKind::Melody;
    lead.patch = {.wave = Wave::Triangle, .voices = 2, .detuneCents = 6, .spread = 0.3f, .attack = 0.012f,
                  .decay = 0.4f, .sustain = 0.7f, .release = 0.15f, .cutoff = 3200, .vibRate = 5.2f, .vibCents = 12,
                  .vibDelay = 0.18f, .sineMix = 0.5f, .gain = 0.5f};
    lead.gate = 0.92f;
    constexpr float v = 0.85f, p = 0.05f;
    // Starts are counted from the beginning of the tune, so beat 12 opens bar four. The main line
    // has no rests: each start plus length gives the next start, up to 31 + 1 = 32. The answering
    // phrases come last in the list, which is therefore not in time order; they fit inside the
    // notes held from 12 to 15 and from 28 to 30.
    lead.notes = {
        {0, 1, 72, v, p},     {1, 0.5, 69, v, p},    {1.5, 0.5, 72, v, p},  {2, 1.5, 76, v, p},  {3.5, 0.5, 74, v, p},
        {4, 1, 72, v, p},     {5, 1, 69, v, p},      {6, 1, 65, v, p},      {7, 1, 69, v, p},
        {8, 1.5, 70, v, p},   {9.5, 0.5, 69, v, p},  {10, 1, 65, v, p},     {11, 1, 74, v, p},
        {12, 3, 72, v, p},    {15, 0.5, 67, v, p},   {15.5, 0.5, 69, v, p},
        {16, 1, 72, v, p},    {17, 0.5, 77, v, p},   {17.5, 0.5, 76, v, p}, {18, 1.5, 72, v, p}, {19.5, 0.5, 69, v, p},
        {20, 1, 72, v, p},    {21, 1, 76, v, p},     {22, 1, 74, v, p},     {23, 1, 72, v, p},
        {24, 1.5, 74, v, p},  {25.5, 0.5, 72, v, p}, {26, 1, 70, v, p},     {27, 1, 69, v, p},
        {28, 2, 67, v, p},    {30, 1, 69, v, p},     {31, 1, 70, v, p},
        // A quieter answering phrase, an octave down, under the two long held notes.
        {13, 0.5, 64, 0.35f, -0.35f}, {13.5, 0.5, 65, 0.35f, -0.35f}, {14, 1, 67, 0.35f, -0.35f},
        {29, 0.5, 60, 0.35f, -0.35f}, {29.5, 0.5, 62, 0.35f, -0.35f},
    };
    lead.level = 0.85f;
    lead.reverbSend = 0.7f;
    lead.echo = {0.75, 0.35f, 0.22f, 3000.0f};

    // The braces copy the parts, so anything set on a part after this line would not reach the
    // tune.
    t.parts = {drums, bass, pad, keys, lead};
    return t;
}

// At 150 BPM a beat lasts 0.4 s, so the 32 beats take 12.8 s before the tail.
Tune WinningTune() {
    // C major, 150 BPM, eight bars: C G Am F | C G F G7, bright and bouncing.
    Tune t;
    t.bpm = 150;
    t.bars = {{36, {60, 64, 67, 72}}, {43, {59, 62, 67, 71}}, {45, {60, 64, 69, 72}}, {41, {60, 65, 69, 72}},
              {36, {60, 64, 67, 72}}, {43, {59, 62, 67, 71}}, {41, {60, 65, 69, 72}}, {43, {59, 62, 65, 67}}};
    t.room = {0.4f, 0.55f, 0.5f};
    t.tailSeconds = 2.5;

    // The kick falls on every beat and the snare joins it on beats 1 and 3, counted from 0, which
    // leaves the half beats free for the stabs.
    std::vector<rs::DrumHit> hits = {{0, Drum::Kick, 0.9f},  {1, Drum::Kick, 0.75f},  {2, Drum::Kick, 0.9f},
                                     {3, Drum::Kick, 0.75f}, {1, Drum::Snare, 0.55f}, {3, Drum::Snare, 0.6f}};
    for (const rs::DrumHit& h : EighthHats(0.25f, 0.12f, -0.2f, 0.05f, 0.018f)) hits.push_back(h);
    TunePart drums = DrumPart(91, hits);
    drums.level = 0.85f;
    drums.reverbSend = 0.2f;

    TunePart bass;  // bouncing octaves in eighths
    bass.name = "bass";
    bass.kind = PartKind::Bass;
    bass.patch = SawBass(500, 900, 0.05f, 1.0f, 0.12f, 0.5f, 0.05f, 0.5f);
    // Even steps play the root at 0.9, odd ones the octave above at 0.7. Each sounds for 0.4 of
    // its 0.5 beat, and the short gap keeps the repeated notes apart.
    for (int e = 0; e < 8; ++e) bass.notes.push_back({0.5 * e, 0.4, e % 2 ? 12 : 0, e % 2 ? 0.7f : 0.9f});
    bass.level = 0.85f;

    TunePart stabs;  // off-beat chords
    stabs.name = "stabs";
    stabs.kind = PartKind::Chords;
    stabs.patch = {.wave = Wave::Saw, .voices = 2, .detuneCents = 10, .spread = 0.5f, .attack = 0.002f, .decay = 0.12f,
                   .sustain = 0.3f, .release = 0.08f, .cutoff = 2200, .cutoffEnv = 2000, .filterTau = 0.06f,
                   .gain = 0.2f};
    // Beats 0.5, 1.5, 2.5 and 3.5, halfway between the kicks.
    for (int off = 0; off < 4; ++off) stabs.notes.push_back({off + 0.5, 0.3, 0, 0.8f});
    stabs.level = 0.8f;
    stabs.reverbSend = 0.4f;

    TunePart bells;  // the chord arpeggiated an octave up
    bells.name = "bells";
    bells.kind = PartKind::Arpeggio;
    bells.patch = {.wave = Wave::Fm, .attack = 0.002f, .decay = 0.3f, .sustain = 0, .release = 0.2f, .fmRatio = 3.5f,
                   .fmIndex = 1.2f, .fmFloor = 0.1f, .fmTau = 0.1f, .gain = 0.18f};
    bells.transpose = 12;
    // Here the third value picks a chord tone, 0 to 3, so the bars need four tones each. Over the
    // opening C chord, 60, 64, 67, 72 become 72, 76, 79, 84 with the transpose.
    for (int a = 0; a < 4; ++a) bells.notes.push_back({static_cast<double>(a), 0.5, a, 0.7f, a % 2 ? 0.5f : -0.5f});
    bells.level = 0.8f;
    bells.reverbSend = 0.4f;

    TunePart lead;
    lead.name = "lead";
    lead.kind = PartKind::Melody;
    lead.patch = {.wave = Wave::Square, .voices = 2, .detuneCents = 5, .spread = 0.3f, .attack = 0.005f, .decay = 0.2f,
                  .sustain = 0.6f, .release = 0.1f, .cutoff = 3300, .q = 0.8f, .vibRate = 5.5f, .vibCents = 10,
                  .vibDelay = 0.25f, .gain = 0.32f};
    lead.gate = 0.9f;
    constexpr float v = 0.85f, p = 0.05f;
    // The line runs without a rest to beat 32, so lengthening one note means shifting or
    // shortening its neighbours. The two closing quarter-beat notes, 77 and 74, lie on either side
    // of the 76 that opens the tune.
    lead.notes = {
        {0, 0.5, 76, v, p},    {0.5, 0.5, 79, v, p},  {1, 1, 84, v, p},       {2, 0.5, 83, v, p},    {2.5, 0.5, 84, v, p},
        {3, 1, 79, v, p},      {4, 0.5, 74, v, p},    {4.5, 0.5, 79, v, p},   {5, 1, 83, v, p},      {6, 0.5, 81, v, p},
        {6.5, 0.5, 83, v, p},  {7, 1, 86, v, p},      {8, 1, 84, v, p},       {9, 0.5, 83, v, p},    {9.5, 0.5, 81, v, p},
        {10, 1, 76, v, p},     {11, 1, 81, v, p},     {12, 1.5, 81, v, p},    {13.5, 0.5, 79, v, p}, {14, 0.5, 77, v, p},
        {14.5, 0.5, 81, v, p}, {15, 1, 84, v, p},     {16, 1, 88, v, p},      {17, 0.5, 86, v, p},   {17.5, 0.5, 84, v, p},
        {18, 1, 79, v, p},     {19, 1, 76, v, p},     {20, 0.5, 74, v, p},    {20.5, 0.5, 79, v, p}, {21, 0.5, 83, v, p},
        {21.5, 0.5, 86, v, p}, {22, 1, 83, v, p},     {23, 1, 79, v, p},      {24, 0.5, 81, v, p},   {24.5, 0.5, 84, v, p},
        {25, 0.5, 81, v, p},   {25.5, 0.5, 77, v, p}, {26, 1, 81, v, p},      {27, 1, 84, v, p},     {28, 1, 83, v, p},
        {29, 1, 86, v, p},     {30, 1.5, 79, v, p},   {31.5, 0.25, 77, v, p}, {31.75, 0.25, 74, v, p},
    };
    lead.level = 0.8f;
    lead.reverbSend = 0.5f;
    lead.echo = {0.75, 0.3f, 0.18f, 3500.0f};

    t.parts = {drums, bass, stabs, bells, lead};
    return t;
}

// At 92 BPM the 32 beats last about 20.9 s before the tail.
Tune StationTune() {
    // G major, 92 BPM, eight bars: Gmaj7 Em7 Cmaj7 D | Gmaj7 Em7 Am7 D, laid back under the
    // station's own sounds: no lead, brushed hats, the piano carrying the chords.
    Tune t;
    t.bpm = 92;
    // The Gmaj7 voicing 54, 59, 62, 66 holds no G; the bass root 43 supplies it, and without the
    // bass the chord would sound as B minor. The last bar has 60 where bar four has 62, which adds
    // the seventh to the D chord and pulls back towards G.
    t.bars = {{43, {54, 59, 62, 66}}, {40, {55, 59, 62, 64}}, {36, {55, 59, 60, 64}}, {38, {54, 57, 62, 66}},
              {43, {54, 59, 62, 66}}, {40, {55, 59, 62, 64}}, {45, {55, 57, 60, 64}}, {38, {54, 57, 60, 66}}};
    t.room = {0.55f, 0.7f, 0.5f};
    t.tailSeconds = 3.5;

    std::vector<rs::DrumHit> hits = {{0, Drum::Kick, 0.6f}, {2.5, Drum::Kick, 0.45f}, {1, Drum::Snare, 0.25f},
                                     {3, Drum::Snare, 0.28f}};
    for (const rs::DrumHit& h : EighthHats(0.16f, 0.1f, 0.3f, 0.03f, 0.02f)) hits.push_back(h);
    TunePart drums = DrumPart(101, hits);
    drums.level = 0.6f;
    drums.reverbSend = 0.3f;

    TunePart bass;
    bass.name = "bass";
    bass.kind = PartKind::Bass;
    bass.patch = SawBass(300, 400, 0.1f, 0.8f, 0.4f, 0.6f, 0.12f, 0.8f);
    bass.notes = {{0, 1.8, 0, 0.9f}, {2, 0.9, 7, 0.7f}, {3, 0.9, 12, 0.6f}};
    bass.level = 0.8f;

    TunePart keys;
    keys.name = "keys";
    keys.kind = PartKind::Chords;
    keys.patch = ElectricPiano(0.24f);
    // The second chord comes in on beat 2.5 with the second kick.
    keys.notes = {{0, 1.8, 0, 0.8f}, {2.5, 1.3, 0, 0.6f}};
    keys.level = 0.9f;
    keys.reverbSend = 0.6f;

    TunePart bells;  // a slow, sparse figure over the top
    bells.name = "bells";
    bells.kind = PartKind::Arpeggio;
    bells.patch = {.wave = Wave::Fm, .attack = 0.003f, .decay = 0.5f, .sustain = 0, .release = 0.4f, .fmRatio = 2.0f,
                   .fmIndex = 0.9f, .fmFloor = 0.1f, .fmTau = 0.2f, .gain = 0.16f};
    bells.transpose = 12;
    // The picked tones fall from 3 to 1: over the first bar 66, 62 and 59 sound as 78, 74 and 71
    // after the transpose. Reordering a bar's chord tones would change this figure.
    bells.notes = {{0.5, 0.7, 3, 0.6f, 0.4f}, {1.5, 0.7, 2, 0.5f, -0.3f}, {3.0, 0.9, 1, 0.55f, 0.3f}};
    bells.level = 0.7f;
    bells.reverbSend = 0.8f;
    bells.echo = {1.5, 0.3f, 0.2f, 2500.0f};

    t.parts = {drums, bass, keys, bells};
    return t;
}

}  // namespace GameRecipes
