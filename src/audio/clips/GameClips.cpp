/*
 * Holds the table that ties each sound's name to its recipe, level and channel count, and hands
 * the resulting clips out by name. The first Start, made directly or through Get or
 * WaitUntilReady, passes one render job per entry to the shared ClipLibrary; later lookups go to
 * that library. Options live in one process-wide State, so Configure belongs before the first of
 * those calls. Play joins this to the sound manager by sending the looked-up clip to its effects
 * source.
 */
#include "audio/clips/GameClips.h"

#include <mutex>

#include "audio/SoundManager.h"
#include "audio/clips/ClipRecipesHash.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Log.h"

namespace {

using namespace GameRecipes;

// A table in code rather than a data file: recipes are code (oscillators, filters, note
// lists) that the compiler checks, and the build hashes their sources into the cache key,
// so an edited recipe can never be served stale from the cache.
const std::vector<GameClip>& TheTable() {
    // Built on first use, which C++ guarantees happens once even with several threads, and const
    // afterwards, so pointers into it stay valid. Each entry fills exactly one of recipe and tune;
    // Make relies on that. Names should be unique, since Find returns the first match. Entries
    // with one channel have recipes that put everything at pan 0. Peaks are in decibels: -6 is
    // about half of full scale, -22 about 0.08.
    static const std::vector<GameClip> table = {
    // name                   use                 peak  ch  loop   recipe               tune
    {"button_click",          ClipUse::Interface, -3.0f, 1, false, &ButtonClick,        nullptr, "ordinary buttons"},
    {"special_cue",           ClipUse::Interface, -2.0f, 2, false, &SpecialCue,         nullptr, "special buttons and moments"},
    {"coin_chime",            ClipUse::Effect,    -2.0f, 2, false, &CoinChime,          nullptr, "coins added or taken"},
    {"negative_buzz",         ClipUse::Effect,    -3.0f, 1, false, &NegativeBuzz,       nullptr, "XP taken"},
    {"fill_complete",         ClipUse::Effect,    -2.0f, 2, false, &FillComplete,       nullptr, "a tank or the station's stock full"},
    {"pick_up",               ClipUse::Effect,    -4.0f, 1, false, &PickUp,             nullptr, "the nozzle taken up"},
    {"put_back",              ClipUse::Effect,    -4.0f, 1, false, &PutBack,            nullptr, "the nozzle put back"},
    {"car_leaving_angry",     ClipUse::Effect,    -2.0f, 2, false, &CarLeavingAngry,    nullptr, "a car whose patience ran out drives off"},
    {"notification_chime",    ClipUse::Effect,    -3.0f, 2, false, &NotificationChime,  nullptr, "the notification bar opens"},
    {"money_arrives",         ClipUse::Effect,    -3.0f, 2, false, &MoneyArrives,       nullptr, "a customer pays"},
    {"level_up",              ClipUse::Effect,    -2.0f, 2, false, &LevelUp,            nullptr, "the player reaches a new level"},
    // The mart.
    {"door_chime",            ClipUse::Effect,    -3.0f, 2, false, &DoorChime,          nullptr, "the shop door opens"},
    {"receipt_printer",       ClipUse::Effect,    -4.0f, 1, false, &ReceiptPrinter,     nullptr, "the till prints a receipt"},
    {"customer_served",       ClipUse::Effect,    -3.0f, 2, false, &CustomerServed,     nullptr, "a customer leaves the counter served"},
    {"cash_register",         ClipUse::Effect,    -2.0f, 2, false, &CashRegister,       nullptr, "the till takes a payment"},
    // The car wash.
    {"shutter_rolling",       ClipUse::Effect,    -3.0f, 1, false, &ShutterRolling,     nullptr, "the wash bay's shutter rolls up"},
    {"splash",                ClipUse::Effect,    -3.0f, 2, false, &Splash,             nullptr, "water thrown on a car"},
    {"celebration",           ClipUse::Effect,    -2.0f, 2, false, &Celebration,        nullptr, "a car washed clean"},
    {"water_jet_loop",        ClipUse::Loop,      -6.0f, 2, true,  &WaterJetLoop,       nullptr, "while the water gun sprays"},
    // The forecourt.
    {"fuel_filling_loop",     ClipUse::Loop,      -5.0f, 2, true,  &FuelFillingLoop,    nullptr, "while the fill button is held"},
    {"station_ambience_loop", ClipUse::Ambience,  -22.0f, 2, true, &StationAmbienceLoop, nullptr, "traffic, birds and the pumps' hum"},
    // Music last: it takes longest, and is wanted last (the start screen plays none).
    {"station_music_loop",    ClipUse::Music,     -16.0f, 2, true, nullptr,             &StationTune, "the station, under its ambience"},
    {"menu_music_loop",       ClipUse::Music,     -11.0f, 2, true, nullptr,             &MenuTune,    "the main menu"},
    {"winning_music_loop",    ClipUse::Music,     -9.0f,  2, true, nullptr,             &WinningTune, "the car-wash level's win panel"},
    };
    return table;
}

struct State {
    // A once_flag cannot be reset, so the clips are started at most once in a process.
    std::once_flag started;
    GameClips::Options options;
};

State& TheState() {
    static State state;
    return state;
}

}  // namespace

namespace GameClips {

const std::vector<GameClip>& Table() { return TheTable(); }

const GameClip* Find(std::string_view name) {
    for (const GameClip& c : TheTable())
        if (name == c.name) return &c;
    return nullptr;
}

std::string RecipesKey() { return ROADSIDE_CLIP_RECIPES_HASH; }

// Picks the tune if the entry has one and the recipe otherwise; an entry with neither would call a
// null pointer. Both paths end in ToClip, which receives the entry's channel count, peak level and
// loop flag.
rs::AudioClip Make(const GameClip& clip) {
    rs::synth::Stereo s = clip.tune ? rs::RenderTune(clip.tune()) : clip.sound();
    return rs::synth::ToClip(clip.name, s, clip.channels, clip.peakDb, clip.loop);
}

// Takes no lock, so call it before other threads use this module. After the start a new cacheDir
// has no effect, as Start has already read it, but waitOnGet is read again by each Get.
void Configure(const Options& options) { TheState().options = options; }

void Start() {
    State& state = TheState();
    // Threads that arrive together wait here until the first has handed over the jobs, not until
    // the clips are rendered.
    std::call_once(state.started, [&] {
        std::vector<rs::ClipRecipe> recipes;
        // Each job captures its own copy of the entry, so it does not depend on the loop variable
        // when a worker runs it later. Jobs are listed in table order.
        for (const GameClip& c : TheTable()) recipes.push_back({c.name, c.loop, [c] { return Make(c); }, c.tune != nullptr});
        rs::ClipLibrary::Shared().Render(std::move(recipes), {state.options.cacheDir, RecipesKey(), 0});
    });
}

void WaitUntilReady() {
    // Makes sure there are jobs to wait for, even if nobody has asked for a clip yet.
    Start();
    rs::ClipLibrary::Shared().WaitAll();
}

rs::AudioClipPtr Get(std::string_view name) {
    Start();
    // Checked against the table first, so a misspelt name gives a warning and null at once instead
    // of a wait.
    if (!Find(name)) {
        rs::Log::Warning("GameClips: no sound named '{}'", name);
        return nullptr;
    }
    // Waits for the whole set, not just the named clip, so the first call with this option can
    // take as long as rendering everything.
    if (TheState().options.waitOnGet) rs::ClipLibrary::Shared().WaitAll();
    return rs::ClipLibrary::Shared().Get(name);
}

// An unknown name yields null, which PlayEffect drops, so a wrong name costs a warning and no
// sound. Get runs before the master switch is tested, so clips are started even while sounds are
// off.
void Play(std::string_view name) { SoundManager::Instance()->PlayEffect(Get(name)); }

}  // namespace GameClips
