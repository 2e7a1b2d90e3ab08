#pragma once
// The game's sounds are not files: this small synthesiser renders every clip at start-up
// from oscillators, envelopes, filtered noise and a little reverb. Rendering is
// deterministic (fixed noise seeds), so a clip sounds the same on every run and machine.
//
// Levels: each clip is normalised to its own peak (never above -1 dBFS), so UI cues sit
// a little above the loops and the music. Loops are made seamless either by folding the
// sound that rings past the loop end back onto its start (music: the steady state of a
// repeating piece) or by cross-fading the end into the start (stationary noise beds).
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rs {

class Synth {
public:
    // Names of every clip the game uses, in a fixed order.
    static const std::vector<std::string>& GameClipNames();

    // Renders one of GameClipNames(); an unknown name is reported and gives null.
    // Safe to call from several threads at once.
    static AudioClipPtr Render(std::string_view name);
    // Every game clip, in GameClipNames() order, rendered side by side on worker threads.
    static std::vector<AudioClipPtr> RenderGameClips();

    static AudioClipPtr ButtonClick();
    static AudioClipPtr SpecialCue();
    static AudioClipPtr CoinChime();
    static AudioClipPtr NegativeBuzz();
    static AudioClipPtr FuelFillingLoop();
    static AudioClipPtr FillComplete();
    static AudioClipPtr Shutter();
    static AudioClipPtr PickUp();
    static AudioClipPtr PutBack();
    static AudioClipPtr WaterJetLoop();
    static AudioClipPtr MenuMusicLoop();
    static AudioClipPtr WinningMusicLoop();
};

}  // namespace rs
