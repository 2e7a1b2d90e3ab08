// The `roadside` executable: parses the command line, opens the saved progress, starts the
// platform (a window unless --headless) and runs the game until it quits.
#include <atomic>
#include <csignal>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "audio/clips/GameClips.h"
#include "platform/ads/AdOptions.h"
#include "platform/audio/Audio.h"
#include "platform/automation/ControlSession.h"
#include "platform/automation/PlatformCommands.h"
#include "platform/device/DeviceOptions.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderModule.h"
#include "scenes/GameBoot.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

struct Options {
    bool headless = false;
    std::string dataDir;
    std::uint32_t seed = 0;
    bool control = false;
    std::string script;
    double seconds = -1.0;
    long frames = -1;
    std::string scene;
    int fps = 60;
    bool vsync = true;
};

// Headless frames run on the manual clock at a fixed 1/60 s, as fast as the machine allows.
int RunHeadless(rs::Engine& engine, const Options& o) {
    constexpr double kDt = 1.0 / 60.0;
    const double end = o.seconds >= 0.0 ? o.seconds : -1.0;
    long frame = 0;
    while (!engine.quitRequested() && !g_stop) {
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
    while (!engine.quitRequested() && !g_stop) {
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
    app.add_option("--data-dir", o.dataDir, "Where saved progress and screenshots live (default $XDG_DATA_HOME/roadside)");
    app.add_option("--seed", o.seed, "Seed of the game's randomness (0: from the clock)");
    app.add_flag("--control", o.control, "Read control-protocol commands (one JSON per line) on stdin");
    app.add_option("--script", o.script, "Read control-protocol commands from FILE")->check(CLI::ExistingFile);
    app.add_option("--seconds", o.seconds, "Run this many seconds, then quit through the normal quit path")->check(CLI::NonNegativeNumber);
    app.add_option("--frames", o.frames, "Run this many frames, then quit through the normal quit path")->check(CLI::NonNegativeNumber);
    app.add_option("--scene", o.scene, "Open this scene instead of the start screen");
    app.add_option("--fps", o.fps, "Target frame rate of the window (0: no cap beyond vsync)")->check(CLI::NonNegativeNumber);
    app.add_option("--vsync", o.vsync, "Wait for the display's refresh (on/off)");
    rs::DeviceOptions deviceOptions;
    rs::RegisterDeviceOptions(app, deviceOptions);
    rs::AdOptions adOptions;
    rs::RegisterAdOptions(app, adOptions);
    CLI11_PARSE(app, argc, argv);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    const bool automated = o.control || !o.script.empty();
    rs::EngineOptions engineOptions;
    engineOptions.headless = o.headless;
    engineOptions.manualClock = o.headless || automated;
    engineOptions.seed = o.seed ? o.seed : static_cast<std::uint32_t>(std::random_device{}());
    rs::Engine engine(engineOptions);

    auto& dataDir = engine.Add(std::make_unique<rs::DataDirectory>(o.dataDir));
    auto& prefs = engine.Add(std::make_unique<rs::PrefsService>());
    prefs.store.Open(dataDir.StorePath());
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
    if (!o.headless && !rs::RenderModule::Install(engine, window)) {
        std::cerr << rs::Window::kNoDisplayMessage << "\n";
        return 1;
    }

    if (!GameBoot::Open(engine, o.scene)) return 2;
    if (automated) {
        rs::InstallPlatformCommands();
        // Time advances only when a command says so; the session ends at `quit` or end of input.
        if (o.control) {
            rs::RunControlLoop(engine, std::cin, std::cout);
        } else {
            std::ifstream script(o.script);
            rs::RunControlLoop(engine, script, std::cout);
        }
        engine.QuitNow();
        return 0;
    }
    return o.headless ? RunHeadless(engine, o) : RunWindowed(engine, o);
}
