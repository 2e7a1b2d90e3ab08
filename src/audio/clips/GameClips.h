#pragma once
// The game's clip table: every sound the game makes, by name, with its recipe, its level
// and what it is for. Play a sound by its name from here (`GameClips::Play("door_chime")`)
// or hand `GameClips::Get(name)` to a source. Clips are made on worker threads from the
// first use (the app starts them before opening its window) and kept in the data folder's
// clip cache; a sound asked for before its clip is ready is skipped (a loop starts once it is).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "audio/clips/Recipes.h"
#include "platform/audio/AudioClip.h"

enum class ClipUse {
    Interface,  // button and menu cues
    Effect,     // events of the game: cues that must stand out over the music
    Loop,       // effects that run while something lasts (filling, spraying)
    Ambience,   // the place's own background
    Music,
};

struct GameClip {
    const char* name;
    ClipUse use;
    float peakDb;   // the clip's loudest sample, dBFS: the mix is set by these levels
    int channels;   // 1 or 2
    bool loop;
    rs::synth::Stereo (*sound)();  // the recipe, or...
    rs::Tune (*tune)();            // ...the piece of music
    const char* what;
};

namespace GameClips {

const std::vector<GameClip>& Table();
// The entry of that name, or null.
const GameClip* Find(std::string_view name);
// Changes whenever any recipe or the synthesiser does: what a cache file must carry.
std::string RecipesKey();
// Renders one entry, here and now.
rs::AudioClip Make(const GameClip& clip);

struct Options {
    std::filesystem::path cacheDir;  // empty: no cache
    bool waitOnGet = false;          // Get waits until every clip is ready (tests, tools)
};
// Sets how the clips are made; before they are started.
void Configure(const Options& options);
// Starts making every clip on worker threads, once per process; later calls do nothing.
void Start();
// Blocks until every clip is ready.
void WaitUntilReady();
// The clip of that name, ready or not (starting the clips if nobody has); null, with a
// warning, for a name the table does not hold.
rs::AudioClipPtr Get(std::string_view name);
// Plays the named sound once on the sound manager's effects source, over whatever plays.
void Play(std::string_view name);

}  // namespace GameClips
