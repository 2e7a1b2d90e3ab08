/*
 * Renders a piece one part at a time into a scratch buffer, then adds that buffer to the mix at
 * the part's level, to one mono reverb send shared by the whole piece, and to the echo if the part
 * has one. Drum parts take their own path, melodies run once along the piece, and the other kinds
 * repeat their notes over every bar against its root or chord. The room, the DC removal and the
 * folding of the tail come last, in that order, on the finished mix.
 */
#include "platform/audio/Tune.h"

#include <algorithm>

namespace rs {
namespace {

using namespace synth;

void RenderDrums(const Tune& tune, const TunePart& part, Stereo& out) {
    const Tempo beat{tune.bpm};
    // One generator serves the whole part, so each snare or hat continues its sequence: adding or
    // reordering such hits changes the noise of those after them.
    Noise rng(part.seed);
    auto play = [&](const DrumHit& h, double bar) {
        const double t = beat(bar + h.beat);
        switch (h.drum) {
            case Drum::Kick: Kick(out, t, h.vel); break;
            case Drum::Snare: Snare(out, t, h.vel, rng); break;
            case Drum::Hat: Hat(out, t, h.vel, h.pan, rng, h.decay > 0 ? h.decay : 0.018f); break;
        }
    };
    for (std::size_t b = 0; b < tune.bars.size(); ++b) {
        const double bar = 4.0 * static_cast<double>(b);
        for (const DrumHit& h : part.hits) play(h, bar);
        if (b + 1 == tune.bars.size())
            for (const DrumHit& h : part.lastBar) play(h, bar);
    }
}

void RenderPart(const Tune& tune, const TunePart& part, Stereo& out) {
    const Tempo beat{tune.bpm};
    const auto hz = [&](int midi) { return MidiHz(static_cast<float>(midi + part.transpose)); };
    if (part.kind == PartKind::Drums) return RenderDrums(tune, part, out);
    if (part.kind == PartKind::Melody) {
        for (const TuneNote& n : part.notes)
            AddTone(out, beat(n.beat), beat(n.beats) * part.gate, hz(n.pitch), n.vel, n.pan, part.patch);
        return;
    }
    // A bar is four beats, so bar 2 starts at beat 8, which is 4 s at 120 bpm.
    for (std::size_t b = 0; b < tune.bars.size(); ++b) {
        const TuneBar& bar = tune.bars[b];
        const double start = 4.0 * static_cast<double>(b);
        for (const TuneNote& n : part.notes) {
            const double t = beat(start + n.beat), len = beat(n.beats) * part.gate;
            switch (part.kind) {
                case PartKind::Bass: AddTone(out, t, len, hz(bar.root + n.pitch), n.vel, n.pan, part.patch); break;
                case PartKind::Arpeggio: {
                    // The chord has four notes, so an index outside 0..3 is pulled in: 5 plays the
                    // highest note.
                    const std::size_t k = static_cast<std::size_t>(std::clamp(n.pitch, 0, 3));
                    AddTone(out, t, len, hz(bar.chord[k]), n.vel, n.pan, part.patch);
                    break;
                }
                case PartKind::Chords: {
                    std::array<float, 4> notes{};
                    for (std::size_t k = 0; k < notes.size(); ++k) notes[k] = hz(bar.chord[k]);
                    AddChord(out, t, len, notes, n.vel, n.pan, part.chordPanStep, part.patch);
                    break;
                }
                default: break;
            }
        }
    }
}

}  // namespace

Stereo RenderTune(const Tune& tune) {
    const Tempo beat{tune.bpm};
    const std::size_t loop = Frames(beat(4.0 * static_cast<double>(tune.bars.size())));
    const std::size_t total = loop + Frames(tune.tailSeconds);
    Stereo mix(total), part(total);
    std::vector<float> send(total, 0.0f);
    for (const TunePart& p : tune.parts) {
        part.Clear();
        RenderPart(tune, p, part);
        Mix(mix, part, p.level);
        // The send and the echo take the part before `level` is applied, so lowering a part's
        // level leaves its room sound and repeats as loud as before.
        if (p.reverbSend > 0)
            for (std::size_t i = 0; i < total; ++i) send[i] += (part.l[i] + part.r[i]) * p.reverbSend;
        if (p.echo.beats > 0) AddPingPong(part, mix, beat(p.echo.beats), p.echo.feedback, p.echo.wet, p.echo.lpHz);
    }
    AddReverb(send, mix, tune.room.wet, tune.room.room, tune.room.damp);
    DcBlock(mix);
    // Must stay last: it cuts the mix to `loop` frames, and only what is already in the tail by
    // then reaches the start.
    FoldTail(mix, loop);
    return mix;
}

}  // namespace rs
