// The `roadside` executable: parses the command line, opens the saved progress, starts the
// platform (a window unless --headless) and runs the game until it quits.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>

#include <unistd.h>

#include <CLI/CLI.hpp>

#include "audio/clips/GameClips.h"
#include "misc/Autopilot.h"
#include "platform/ads/AdOptions.h"
#include "platform/audio/Audio.h"
#include "platform/automation/ControlLine.h"
#include "platform/automation/ControlSession.h"
#include "platform/automation/PlatformCommands.h"
#include "platform/device/DataRoot.h"
#include "platform/device/DeviceOptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StopSignals.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/StoreNotice.h"
#include "platform/render/RenderModule.h"
#include "platform/engine/SceneManager.h"
#include "scenes/GameBoot.h"
#include "scenes/GameScenes.h"

namespace {

// Ceilings that keep a typo from meaning "forever" (documented in README.md).
constexpr double kMaxSeconds = 864000.0;  // ten days
constexpr long kMaxFrames = 1000000000;

struct Options {
    bool headless = false;
    std::string dataDir;
    std::string dataRoot;
    std::uint32_t seed = 0;
    bool control = false;
    std::string script;
    double seconds = -1.0;
    long frames = -1;
    std::string scene;
    int fps = 60;
    bool vsync = true;
    std::string windowSize = "1280x720";
    bool autoplay = false;
    double minutes = 10.0;
    std::string acks;
};

// Headless frames run on the manual clock at a fixed 1/60 s, as fast as the machine allows.
int RunHeadless(rs::Engine& engine, const Options& o) {
    constexpr double kDt = 1.0 / 60.0;
    const double end = o.seconds >= 0.0 ? o.seconds : -1.0;
    long frame = 0;
    while (!engine.quitRequested() && !rs::StopSignals::requested()) {
        if (o.frames >= 0 && frame >= o.frames) break;
        if (end >= 0.0 && engine.time().realtimeSinceStartup >= end - 1e-9) break;
        engine.StepFrames(1, kDt);
        ++frame;
    }
    engine.QuitNow();
    return 0;
}

// Windowed frames follow the system clock (or the manual one when automation drives time).
int RunWindowed(rs::Engine& engine, const Options& o) {
    long frame = 0;
    while (!engine.quitRequested() && !rs::StopSignals::requested()) {
        if (o.frames >= 0 && frame >= o.frames) break;
        if (o.seconds >= 0.0 && engine.time().realtimeSinceStartup >= o.seconds - 1e-9) break;
        if (engine.manualClock()) engine.StepFrames(1, 1.0 / 60.0);
        else engine.Frame();
        // Start-up time is measured to this line (bench/README.md).
        if (++frame == 1) rs::Log::Info("first frame presented");
    }
    engine.QuitNow();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Roadside: run a roadside fuel station with a mini-mart and a car wash."};
    Options o;
    app.add_flag("--headless", o.headless, "Run every system but the window, GL and the audio device");
    const CLI::Validator notEmpty([](std::string& v) { return v.empty() ? std::string("must not be empty") : std::string(); },
                                  "NOT EMPTY");
    app.add_option("--data-root", o.dataRoot, "Where the game's shipped data (data/*.json) is (default: found at run time)")
        ->check(notEmpty);
    app.add_option("--data-dir", o.dataDir, "Where saved progress and screenshots live (default $XDG_DATA_HOME/roadside)")
        ->check(notEmpty);
    app.add_option("--seed", o.seed, "Seed of the game's randomness (0: from the clock)");
    app.add_flag("--control", o.control, "Read control-protocol commands (one JSON per line) on stdin");
    app.add_option("--script", o.script, "Read control-protocol commands from FILE")->check(CLI::ExistingFile);
    // NaN passes CLI11's own range checks (every comparison with it is false), so say it here.
    const CLI::Validator seconds(
        [](std::string& v) {
            double d = 0.0;
            if (!CLI::detail::lexical_cast(v, d) || !std::isfinite(d)) return std::string("must be a number of seconds");
            if (d < 0.0 || d > kMaxSeconds) return "must be between 0 and " + std::to_string(static_cast<long>(kMaxSeconds));
            return std::string();
        },
        "0.." + std::to_string(static_cast<long>(kMaxSeconds)));
    app.add_option("--seconds", o.seconds, "Run this many seconds, then quit through the normal quit path")->check(seconds);
    app.add_option("--frames", o.frames, "Run this many frames, then quit through the normal quit path")
        ->check(CLI::Range(0L, kMaxFrames));
    app.add_option("--scene", o.scene, "Open this scene instead of the start screen")->check(notEmpty);
    app.add_option("--fps", o.fps, "Target frame rate of the window (0: no cap beyond vsync)")->check(CLI::NonNegativeNumber);
    app.add_option("--vsync", o.vsync, "Wait for the display's refresh (on/off)");
    const CLI::Validator windowSize(
        [](std::string& v) {
            int w = 0, h = 0;
            char x = 0, rest = 0;
            const int got = std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest);
            if (got != 3 || (x != 'x' && x != 'X') || w < 320 || h < 240 || w > 7680 || h > 4320)
                return std::string("must be WIDTHxHEIGHT, 320x240 to 7680x4320");
            return std::string();
        },
        "WxH");
    app.add_option("--window", o.windowSize, "Size of the window in pixels (default 1280x720)")->check(windowSize);
    app.add_flag("--autoplay", o.autoplay, "Let the player bot run the station, then write its ledger to the data folder");
    app.add_option("--minutes", o.minutes, "Simulated minutes of --autoplay (default 10)")
        ->check(CLI::Range(0.0, kMaxSeconds / 60.0));
    app.add_option("--acks", o.acks, "With --autoplay, append each preference value seen committed to FILE");
    rs::DeviceOptions deviceOptions;
    rs::RegisterDeviceOptions(app, deviceOptions);
    rs::AdOptions adOptions;
    rs::RegisterAdOptions(app, adOptions);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }

    rs::StopSignals::Install();
    if (!rs::DataRoot::Choose(o.dataRoot)) return 2;

    if (o.autoplay && (o.control || !o.script.empty())) {
        std::cerr << "roadside: --autoplay cannot be combined with --control or --script\n";
        return 2;
    }
    const bool automated = o.control || !o.script.empty() || o.autoplay;
    rs::EngineOptions engineOptions;
    engineOptions.headless = o.headless;
    engineOptions.manualClock = o.headless || automated;
    engineOptions.seed = o.seed ? o.seed : static_cast<std::uint32_t>(std::random_device{}());
    rs::SceneManager::RegisterPlatformScenes();
    RegisterGameScenes();
    rs::Engine engine(engineOptions);
    engine.SetInterrupt(&rs::StopSignals::flag());

    auto& dataDir = engine.Add(std::make_unique<rs::DataDirectory>(o.dataDir));
    auto& prefs = engine.Add(std::make_unique<rs::PrefsService>());
    const rs::StoreOpenResult opened = prefs.store.Open(dataDir.StorePath());
    const bool saving = opened != rs::StoreOpenResult::InMemory && opened != rs::StoreOpenResult::ReadOnly;
    // A folder the player named must work (or at least show its saved game); only the usual
    // place may fall back to playing without saving.
    if (!o.dataDir.empty() && opened == rs::StoreOpenResult::InMemory) {
        std::cerr << "roadside: --data-dir " << o.dataDir << " cannot be used: " << prefs.store.problem() << "\n";
        return 2;
    }
    // Web pages open in the desktop's browser only when a person is playing.
    rs::InstallDevice(engine, deviceOptions, !o.headless && !automated);
    rs::InstallAds(engine, adOptions);
    rs::Audio::Of(engine);
    // The clips are made on worker threads while the window opens, or read from the cache.
    GameClips::Configure({dataDir.Subdir("clip-cache"), false});
    GameClips::Start();

    rs::WindowSettings window;
    window.targetFrameRate = o.fps;
    window.vsync = o.vsync;
    std::sscanf(o.windowSize.c_str(), "%d%*c%d", &window.width, &window.height);
    if (!o.headless && !rs::RenderModule::Install(engine, window)) {
        std::cerr << rs::Window::kNoDisplayMessage << "\n";
        return 1;
    }

    if (!GameBoot::Open(engine, o.autoplay && o.scene.empty() ? "GamePlay" : o.scene)) return 2;
    if (!saving) rs::ShowStoreNotice(engine, prefs.store.problem());
    if (o.autoplay) {
        Autopilot bot(engine, o.acks);
        bot.Run(o.minutes * 60.0);
        bot.Report(dataDir.path() / "autoplay-ledger.json");
        engine.QuitNow();
        return bot.ledger().consistent() ? 0 : 1;
    }
    if (automated) {
        rs::InstallPlatformCommands();
        // Time advances only when a command says so; the session ends at `quit`, end of input
        // or a quit signal (idle or inside a long command).
        if (o.control) {
            rs::FdLineReader in(STDIN_FILENO, rs::StopSignals::wakeFd(), &rs::StopSignals::flag());
            rs::RunControlLoop(engine, in, std::cout);
        } else {
            std::ifstream script(o.script);
            rs::StreamLineReader in(script, &rs::StopSignals::flag());
            rs::RunControlLoop(engine, in, std::cout);
        }
        engine.QuitNow();
        return 0;
    }
    return o.headless ? RunHeadless(engine, o) : RunWindowed(engine, o);
}
