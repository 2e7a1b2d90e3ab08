#pragma once
// A piece of loop music written as data: a tempo, a run of bars (a bass root and a chord
// each), and parts that play a pattern over every bar (drums, bass, chords, arpeggios) or a
// line of their own (melodies), each at its own level and reverb send. One renderer plays
// them all, one part at a time, so a piece costs three buffers of its length whatever its
// number of parts.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"

namespace rs {

struct TuneBar {
    int root;                  // MIDI note of the bass
    std::array<int, 4> chord;  // MIDI notes of the chord, lowest first
};

enum class Drum { Kick, Snare, Hat };

struct DrumHit {
    double beat;  // within the bar
    Drum drum;
    float vel;
    float pan = 0;
    float decay = 0;  // a hat's decay in seconds; 0 is a closed hat
};

// One note of a part. `pitch` depends on the part's kind: Bass, a step above the bar's
// root; Arpeggio, an index into the bar's chord; Chords, unused; Melody, a MIDI note.
struct TuneNote {
    double beat;   // within the bar; for a melody, from the start of the piece
    double beats;  // length
    int pitch = 0;
    float vel = 1;
    float pan = 0;
};

struct TuneEcho {
    double beats = 0;  // 0: no echo
    float feedback = 0, wet = 0, lpHz = 3000;
};

enum class PartKind { Drums, Bass, Chords, Arpeggio, Melody };

struct TunePart {
    std::string name;
    PartKind kind = PartKind::Melody;
    synth::Patch patch;
    std::vector<TuneNote> notes;     // every part but Drums
    std::vector<DrumHit> hits;       // Drums: every bar
    std::vector<DrumHit> lastBar;    // Drums: added in the last bar (a fill)
    int transpose = 0;               // semitones added to every note
    float gate = 1;                  // fraction of each note's length that sounds
    float chordPanStep = 0.2f;       // Chords: how far apart the chord's notes sit
    std::uint32_t seed = 1;          // Drums: the noise of snares and hats
    float level = 1;
    float reverbSend = 0;
    TuneEcho echo;
};

struct TuneRoom {
    float wet = 0.4f, room = 0.6f, damp = 0.5f;
};

struct Tune {
    double bpm = 120;
    std::vector<TuneBar> bars;  // four beats each
    std::vector<TunePart> parts;
    TuneRoom room;
    double tailSeconds = 3;  // how long releases and the room ring on; folded onto the start
};

// The piece as one seamless loop of all its bars.
synth::Stereo RenderTune(const Tune& tune);

}  // namespace rs
