/*
 * Times whole frames drawn in a real window and the start-up of the game's executable, and prints
 * both as text. RunDrawnFrames reads the options and runs the cases one after another; each opens
 * its own Session, prepares a scene and passes it to Measure, which returns one row of Figures. A
 * case that cannot open its window or scene returns nothing and is left out of the table. StartUp
 * then launches the executable repeatedly as a child process and reads its stderr for the
 * first-frame line. Quality and render scale travel from the options to the sessions through
 * globals.
 */
#include "drawn_frames_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "ads/AdsHandler.h"
#include "forecourt/GasFillingController.h"
#include "gameplay_wave_support.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/FixedJoystick.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiBuilders.h"
#include "carwash_scene_support.h"
#include "render_display_support.h"
#include "scenes/GameBoot.h"
#include "scenes/IconGenerator.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

struct Settings {
    int warmup = 120;
    int frames = 600;
    int startRuns = 7;
    bool startup = true;
    std::string quality;  // empty: the automatic choice
    bool frames_ = true;     // --start-only turns the drawn cases off
    bool onlyGamePlay = false;
    bool passes = false;  // --passes: time each render stage (with glFinish between them)
};

struct Figures {
    std::string name;
    double median = 0, p99 = 0, max = 0;
    int drawCalls = 0, meshes = 0, culled = 0, triangles = 0, uiQuads = 0;
    std::string note;
    double passMs[rs::PassTimes::kCount] = {};  // means over the measured frames
};

// Runs before each frame, e.g. the labels and bars a busy HUD rewrites every frame.
using FrameHook = std::function<void(int frame)>;

// Filled by the first session that gets a window and printed in the table's heading; later
// sessions leave it alone, since they all use the same choices.
std::string glRenderer;
// Session::Open takes no arguments, so the option parser leaves its choices here. An empty quality
// or a scale of 0 or less leaves the stored preference untouched.
std::string qualityChoice;
float renderScaleChoice = 0.0f;

// A fresh engine with its window for each scene, so nothing survives from the one before.
struct Session {
    std::unique_ptr<rs::Engine> engine;
    rs::RenderModule* module = nullptr;

    bool Open() {
        engine = std::make_unique<rs::Engine>(rs::EngineOptions{false, true, 1});
        // Both preferences are stored before Install, so they are already in place when the render
        // module starts.
        if (!qualityChoice.empty()) rs::PrefsService::Of(*engine).store.SetString(rs::RenderModule::kQualityKey, qualityChoice);
        if (renderScaleChoice > 0.0f) rs::PrefsService::Of(*engine).store.SetFloat(rs::RenderModule::kRenderScaleKey, renderScaleChoice);
        rs::WindowSettings s;
        s.title = "Roadside drawn-frame bench";
        s.width = 1280;
        s.height = 720;
        s.resizable = false;
        // With neither vsync nor a frame cap, a frame's time shows the work done and not the wait
        // for the display.
        s.vsync = false;
        s.targetFrameRate = 0;
        module = rs::RenderModule::Install(*engine, s);
        // The GL queries need a current context, so they can run only once Install has succeeded.
        if (module && glRenderer.empty()) {
            GLint samples = 0;
            glGetIntegerv(GL_SAMPLES, &samples);
            const rs::RenderSettings& q = module->renderer().Settings();
            glRenderer = fmt::format("{}, {}x window multisampling, graphics quality {}: 3D view at {:.0f}%, {}x multisampling, "
                                     "shadow map {}",
                                     reinterpret_cast<const char*>(glGetString(GL_RENDERER)), samples,
                                     rs::GraphicsQualities::Name(rs::RenderModule::CurrentQuality(*engine)), q.renderScale * 100.0f,
                                     q.msaaSamples, q.shadowMapSize);
        }
        return module != nullptr;
    }
};

// Runs the warm-up untimed, then times each frame by itself. The frame number runs on across both
// parts, so with the defaults the hook sees 0 to 119 in the warm-up and 120 to 719 while
// measuring, without a jump in what it animates.
Figures Measure(const std::string& name, Session& session, const Settings& settings, const FrameHook& hook = {}) {
    Figures f;
    f.name = name;
    rs::Engine& engine = *session.engine;
    int frame = 0;
    for (int i = 0; i < settings.warmup; ++i, ++frame) {
        if (hook) hook(frame);
        engine.StepFrames(1, 1.0 / 60.0);
    }
    // Switched on after the warm-up, so the slower staged timing affects the measured frames only.
    session.module->renderer().SetPassTiming(settings.passes);
    std::vector<double> ms;
    std::vector<double> calls;
    ms.reserve(static_cast<std::size_t>(settings.frames));
    for (int i = 0; i < settings.frames; ++i, ++frame) {
        // The hook runs before the clock is read: its own cost stays out of the sample, while the
        // work its changes cause inside the step is counted.
        if (hook) hook(frame);
        const auto t0 = Clock::now();
        engine.StepFrames(1, 1.0 / 60.0);
        ms.push_back(Ms(Clock::now() - t0));
        calls.push_back(session.module->renderer().Stats().drawCalls);
        // Dividing each sample by the frame count first makes the sum a mean: 600 frames of 3 ms
        // add 0.005 each and end at 3.
        for (int p = 0; p < rs::PassTimes::kCount; ++p)
            f.passMs[p] += session.module->renderer().Stats().passes.ms[p] / settings.frames;
    }
    f.median = Percentile(ms, 0.5);
    f.p99 = Percentile(ms, 0.99);
    f.max = Percentile(ms, 1.0);
    f.drawCalls = static_cast<int>(Percentile(calls, 0.5));
    // Draw calls are the median over the run, but these counts come from the last frame alone.
    const rs::RenderStats& st = session.module->renderer().Stats();
    f.meshes = st.meshes;
    f.culled = st.culled;
    f.triangles = st.triangles;
    f.uiQuads = st.uiQuads;
    return f;
}

// Splits 0xRRGGBB into channels from 0 to 1, always opaque: 0xFFB020 becomes about 1.0, 0.69,
// 0.13. Bits above the lowest 24 are ignored.
glm::vec4 Hex(unsigned rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

// 50 widgets over the whole screen, a 10 x 5 grid in the 1920 x 1080 reference: labels,
// icon images, fill bars and buttons in turn, on top of the scene.
struct Hud {
    // Only the widgets that the frame hook rewrites are remembered; images and buttons are built
    // once and stay as they are.
    std::vector<rs::Text*> labels;
    std::vector<rs::FillImage*> bars;
};

// Needs the session's engine and scene to be up already. The 50 widgets divide into 13 labels, 13
// images, 12 bars and 12 buttons.
Hud BuildHud() {
    Hud hud;
    rs::Canvas* canvas = rs::ui::CreateCanvas("BenchHud");
    rs::GameObject& root = canvas->gameObject();
    const Icon icons[] = {Icon::Coin, Icon::XpStar, Icon::FuelDrop, Icon::People, Icon::Car};
    std::vector<std::shared_ptr<rs::Texture>> sprites;
    for (Icon icon : icons) sprites.push_back(rs::Texture::Create(IconGenerator::Make(icon, 128)));
    // 1920 / 10 columns by 1080 / 5 rows.
    const glm::vec2 cell{192.0f, 216.0f};
    for (int i = 0; i < 50; ++i) {
        const int col = i % 10, row = i / 10;
        // The half steps centre a widget in its cell, and y is negative because it grows upwards
        // from the top edge: widget 23, in column 3 and row 2, lands at (672, -540).
        const glm::vec2 at{cell.x * (col + 0.5f), -cell.y * (row + 0.5f)};  // from the top-left corner
        const std::string name = "Widget" + std::to_string(i);
        switch (i % 4) {
            case 0: {
                rs::Text* t = rs::ui::CreateLabel(name, &root, {0, 1}, at, {180, 60}, "Coins: 0", 30);
                t->shadowColor = {0, 0, 0, 0.6f};
                hud.labels.push_back(t);
                break;
            }
            case 1: {
                rs::Image* img = rs::ui::CreatePanel(name, &root, {0, 1}, at, {120, 120}, glm::vec4(1));
                // Stepping by 4 through 5 sprites still reaches all of them: widgets 1, 5, 9, 13
                // and 17 take sprites 1, 0, 4, 3 and 2.
                img->sprite = sprites[static_cast<std::size_t>(i) % sprites.size()];
                img->preserveAspect = true;
                break;
            }
            case 2:
                hud.bars.push_back(rs::ui::CreateFillBar(name, &root, {0, 1}, at, {170, 34}, {1, 1, 1, 0.18f},
                                                                Hex(0xFFB020), 0.5f));
                break;
            default: {
                rs::Button* b = rs::ui::CreateButton(name, &root, {0, 1}, at, {170, 80}, "Fill Up", Hex(0x2ECC71));
                b->GetComponent<rs::Image>()->cornerRadius = 20;
                break;
            }
        }
    }
    return hud;
}

std::optional<Figures> SandboxWithHud(const Settings& settings) {
    Session s;
    if (!s.Open()) return std::nullopt;
    if (!s.engine->scenes().LoadNow("Sandbox")) return std::nullopt;
    // The walker circles on the stick and the look drag, as in the headless sandbox frame.
    rs::Input& input = s.engine->input();
    if (auto* stick = s.engine->FindObjectOfType<rs::FixedJoystick>()) {
        const glm::vec2 centre = stick->BaseCenter();
        input.TouchDown(0, centre);
        // The finger goes down at the centre and moves one full radius, and is never lifted, so
        // the stick stays pushed for the whole run.
        input.TouchMove(0, centre + glm::vec2(0, stick->BaseRadius()));
    }
    Hud hud = BuildHud();
    // The hook captures by reference; input and hud both outlive the call to Measure.
    Figures f = Measure("Sandbox + 50-widget HUD", s, settings, [&](int frame) {
        input.AddLook({1.0f, 0.0f});
        // The number changes with every frame, so no label can keep its last text: label 3 shows
        // 53 in frame 10.
        for (std::size_t i = 0; i < hud.labels.size(); ++i) hud.labels[i]->text = fmt::format("Coins: {}", frame * 5 + int(i));
        // The bars fill out of step and wrap from 0.99 to 0: bar 2 in frame 90 gives (90 + 14) %
        // 100, so 0.04.
        for (std::size_t i = 0; i < hud.bars.size(); ++i) hud.bars[i]->fillAmount = float((frame + 7 * int(i)) % 100) / 100.0f;
    });
    f.note = fmt::format("{} labels and {} bars rewritten each frame", hud.labels.size(), hud.bars.size());
    return f;
}

std::optional<Figures> GamePlayFullWave(const Settings& settings) {
    Session s;
    if (!s.Open()) return std::nullopt;
    GasFillingController* wave = OpenGamePlayWithFullWave(*s.engine);
    if (!wave) return std::nullopt;
    GasFillingController& forecourt = *wave;
    Figures f = Measure("GamePlay, full wave", s, settings);
    int cars = 0;
    // Entries whose car is gone count as 0. The total is taken after the measured frames, so the
    // note shows how much of the wave was still there.
    for (const auto& car : forecourt.CarsSpawned) cars += car ? 1 : 0;
    f.note = fmt::format("{} cars present at the end", cars);
    return f;
}

// The car wash with a car in the bay and the player spraying it: jet, splashes, paint stamps
// and the painted body's texture uploaded each frame.
std::optional<Figures> GamePlayWashing(const Settings& settings) {
    Session s;
    if (!s.Open()) return std::nullopt;
    CarWashStationManager* manager = OpenWashing(*s.engine);
    if (!manager) return std::nullopt;
    Figures f = Measure("GamePlay, washing a car", s, settings);
    // Read while the session, and with it the scene, is still alive. The defaults wash for 720
    // steps, or 12 simulated seconds, beyond the set-up.
    f.note = fmt::format("car {:.0f} % clean at the end", manager->changeCounter->percent2);
    return f;
}

std::optional<Figures> MainMenu(const Settings& settings) {
    Session s;
    if (!s.Open()) return std::nullopt;
    if (!GameBoot::Open(*s.engine, "MainManu")) return std::nullopt;
    return Measure("MainManu", s, settings);
}

// Looks beside this benchmark's own binary, so the working directory does not matter. If the link
// cannot be read, the bare name is returned and StartUp checks for it in the working directory.
std::string ExecutablePath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("roadside") : (self.parent_path() / "roadside").string();
}

struct StartRun {
    // A time of -1 means the moment was never reached.
    double firstFrame = -1, exit = -1;
    int status = -1;
};

// Process start to the executable's "first frame presented" line on stderr, and to its exit.
StartRun TimeStart(const std::string& exe, const std::string& dataDir, bool headless = false) {
    StartRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    // Read before fork, so creating the process and loading the executable count as start-up.
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The child's stderr goes into the pipe for the parent to read, and its stdout is dropped
        // to keep the report readable.
        dup2(fds[1], 2);
        if (int devnull = open("/dev/null", O_WRONLY); devnull >= 0) dup2(devnull, 1);
        if (headless)
            execl(exe.c_str(), exe.c_str(), "--headless", "--frames", "1", "--seed", "1", "--data-dir", dataDir.c_str(),
                  static_cast<char*>(nullptr));
        else
            execl(exe.c_str(), exe.c_str(), "--frames", "1", "--vsync", "0", "--fps", "0", "--seed", "1", "--data-dir",
                  dataDir.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl failed. _exit skips the stdio clean-up, which would otherwise
        // print the parent's buffered output a second time.
        _exit(127);
    }
    // The parent must give up its write end, or read would never see the end of the stream after
    // the child exits.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return run;
    }
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
        text.append(buf, static_cast<std::size_t>(n));
        // Searches all the text so far, so the line is found even when split between two reads.
        // Only the first sighting sets the time.
        if (run.firstFrame < 0 && text.find("first frame presented") != std::string::npos) run.firstFrame = Ms(Clock::now() - t0);
    }
    close(fds[0]);
    int status = 0;
    // Collects the child, so no zombie is left, and makes the exit time cover its complete
    // shutdown.
    waitpid(pid, &status, 0);
    run.exit = Ms(Clock::now() - t0);
    // A child ended by a signal has no exit code and reports -1; 127 means the executable could
    // not be run.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (run.status != 0) std::fprintf(stderr, "start-up run failed (status %d):\n%s\n", run.status, text.c_str());
    return run;
}

void StartUp(const Settings& settings) {
    const std::string exe = ExecutablePath();
    if (access(exe.c_str(), X_OK) != 0) {
        std::printf("start-up: skipped, no executable at %s\n", exe.c_str());
        return;
    }
    // mkdtemp writes the final name over the X's in place, hence the modifiable string. The
    // private folder keeps these runs away from the player's own progress.
    std::string tmpl = (std::filesystem::temp_directory_path() / "roadside-drawbench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return;
    // The first run makes the save and warms the file cache; it is not counted.
    TimeStart(exe, tmpl);
    std::vector<double> first, exit, headless;
    // Windowed and headless runs alternate, so a slow spell of the machine falls on both.
    for (int i = 0; i < settings.startRuns; ++i) {
        StartRun r = TimeStart(exe, tmpl);
        // A run enters both lists or neither, so the two medians describe the same runs.
        if (r.status == 0 && r.firstFrame >= 0) {
            first.push_back(r.firstFrame);
            exit.push_back(r.exit);
        }
        // The same start without window, GL or audio device, to see what those cost.
        if (StartRun h = TimeStart(exe, tmpl, true); h.status == 0) headless.push_back(h.exit);
    }
    std::error_code ec;
    // The error code overload keeps a failed clean-up from throwing and losing the results.
    std::filesystem::remove_all(tmpl, ec);
    if (first.empty()) {
        std::printf("start-up: no run reached its first frame\n");
        return;
    }
    std::printf("\nstart-up of `roadside --frames 1` (Start scene, %zu runs after 1 warm-up)\n", first.size());
    // 0.0 picks the smallest sample and 1.0 the largest; with 7 runs the median is index 3.
    std::printf("  process start -> first Present   median %7.1f ms   min %7.1f   max %7.1f\n", Percentile(first, 0.5),
                Percentile(first, 0.0), Percentile(first, 1.0));
    std::printf("  process start -> exit            median %7.1f ms   min %7.1f   max %7.1f\n", Percentile(exit, 0.5),
                Percentile(exit, 0.0), Percentile(exit, 1.0));
    if (!headless.empty())
        std::printf("  --headless: start -> exit        median %7.1f ms   min %7.1f   max %7.1f\n", Percentile(headless, 0.5),
                    Percentile(headless, 0.0), Percentile(headless, 1.0));
}

}  // namespace

// Expects the arguments after the mode switch. Returns 2 for a bad option and 0 otherwise, even
// when there is no display and everything is skipped.
int RunDrawnFrames(int argc, char** argv) {
    Settings settings;
    for (int i = 0; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::string_view key, int& out) {
            if (a.substr(0, key.size()) != key) return false;
            // Zero, negative and non-numeric values all become 1, so Measure has at least one
            // frame to divide by.
            out = std::max(1, std::atoi(std::string(a.substr(key.size())).c_str()));
            return true;
        };
        if (value("--frames=", settings.frames) || value("--warmup=", settings.warmup) ||
            value("--start-runs=", settings.startRuns))
            continue;
        if (a.substr(0, 10) == "--quality=") {
            settings.quality = std::string(a.substr(10));
            // Checked here, before any window opens, so a misspelt quality ends the run at once.
            if (!rs::GraphicsQualities::Parse(settings.quality)) {
                std::fprintf(stderr, "drawn frames: --quality takes low, medium or high\n");
                return 2;
            }
            qualityChoice = settings.quality;
            continue;
        }
        if (a.substr(0, 15) == "--render-scale=") {
            // Text that is no number gives 0, which Session::Open treats as no choice.
            renderScaleChoice = std::strtof(std::string(a.substr(15)).c_str(), nullptr);
            continue;
        }
        if (a == "--no-startup") {
            settings.startup = false;
            continue;
        }
        if (a == "--start-only") {
            settings.frames_ = false;
            continue;
        }
        if (a == "--passes") {
            settings.passes = true;
            continue;
        }
        if (a == "--only-gameplay") {
            settings.onlyGamePlay = true;
            continue;
        }
        std::fprintf(stderr,
                     "drawn frames: unknown option %s (--frames=N --warmup=N --start-runs=N --no-startup "
                     "--start-only --only-gameplay --passes --quality=low|medium|high --render-scale=S)\n",
                     argv[i]);
        return 2;
    }

    rs::Log::SetEcho(false);
    // The tests' private Xvfb when DISPLAY is unset; it stops with this process.
    if (const std::string why = rs::test::EnsureDisplay(); !why.empty()) {
        std::printf("drawn frames: skipped, no display (%s)\n", why.c_str());
        return 0;
    }

    std::vector<std::function<std::optional<Figures>(const Settings&)>> cases = {SandboxWithHud, GamePlayFullWave, GamePlayWashing, MainMenu};
    if (settings.onlyGamePlay) cases = {GamePlayFullWave};
    if (!settings.frames_) {
        cases.clear();
        StartUp(settings);
        return 0;
    }
    std::vector<Figures> results;
    // Each case destroys its session on return, so two engines never exist side by side.
    for (auto& run : cases) {
        std::optional<Figures> f = run(settings);
        if (!f) {
            std::printf("drawn frames: skipped a case, no GL window or scene on DISPLAY=%s\n", std::getenv("DISPLAY"));
            continue;
        }
        results.push_back(*f);
    }
    if (results.empty()) return 0;

    std::printf("drawn frames at 1280 x 720, vsync off, no cap; %d frames after %d warm-up (%s%s)\n", settings.frames,
                settings.warmup, glRenderer.c_str(), rs::test::OwnsDisplay() ? ", private Xvfb" : "");
    std::printf("%-26s %10s %8s %8s %11s %7s %7s %10s %9s\n", "case", "median ms", "p99 ms", "max ms", "draw calls", "meshes",
                "culled", "triangles", "UI quads");
    for (const Figures& f : results)
        std::printf("%-26s %10.2f %8.2f %8.2f %11d %7d %7d %10d %9d   %s\n", f.name.c_str(), f.median, f.p99, f.max, f.drawCalls,
                    f.meshes, f.culled, f.triangles, f.uiQuads, f.note.c_str());
    if (settings.passes) {
        std::printf("\nmean ms per render stage, each waited for with glFinish (the frame is slower than without):\n");
        for (const Figures& f : results) {
            std::printf("%-26s", f.name.c_str());
            double sum = 0;
            for (int p = 0; p < rs::PassTimes::kCount; ++p) {
                sum += f.passMs[p];
                // Stages that would print as 0.00 are hidden but still belong to the sum.
                if (f.passMs[p] >= 0.005) std::printf("  %s %.2f", rs::PassTimes::Name(p), f.passMs[p]);
            }
            // The sum adds means while the frame figure is a median, and the frame also holds the
            // simulation, so the two need not agree.
            std::printf("  | stages %.2f of a %.2f median frame\n", sum, f.median);
        }
    }
    // Puts the table on screen before the start-up runs, which take a while and may write failures
    // to stderr.
    std::fflush(stdout);
    if (settings.startup) StartUp(settings);
    return 0;
}
