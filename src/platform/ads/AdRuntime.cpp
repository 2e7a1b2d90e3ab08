/*
 * Runs the simulated ad network off the engine's frame. Main-thread code queues timed jobs with
 * After, PollEvents runs those that are due, and reports travel through the report thread, whose
 * handlers can pass work back through the executor. Load outcomes are decided from the settings,
 * the device's connection and a seeded random draw. Listener registrations have their own lock
 * because deliveries and removals may come from different threads.
 */
#include "platform/ads/AdRuntime.h"

#include <algorithm>

#include "platform/device/Device.h"
#include "platform/engine/Log.h"

namespace rs {
namespace {

// Set by the start-up callback handed to the report thread, so SDK code running there finds its
// runtime without asking for the current engine.
thread_local AdRuntime* t_reportRuntime = nullptr;

constexpr std::chrono::milliseconds kReportWait{2000};

}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

// config_ is declared before rng_, so the seed is read from the stored settings and not from the
// moved-from parameter. The constructing thread is recorded as the main thread.
AdRuntime::AdRuntime(Engine& engine, AdsConfig config)
    : engine_(engine),
      config_(std::move(config)),
      mainThread_(std::this_thread::get_id()),
      rng_(config_.seed),
      overlay_([&engine] { return engine.time().realtimeSinceStartup; }),
      reports_([this] { t_reportRuntime = this; }) {}

AdRuntime::~AdRuntime() = default;

AdRuntime& AdRuntime::Current() {
    Engine& engine = Engine::Current();
    if (AdRuntime* runtime = engine.Get<AdRuntime>()) return *runtime;
    return engine.Add(std::make_unique<AdRuntime>(engine, AdsConfig::Load(AdsConfig::DefaultPath())));
}

AdRuntime& AdRuntime::Install(Engine& engine, AdsConfig config) {
    if (AdRuntime* existing = engine.Get<AdRuntime>()) {
        existing->Configure(std::move(config));
        return *existing;
    }
    return engine.Add(std::make_unique<AdRuntime>(engine, std::move(config)));
}

// The report thread's own runtime wins; elsewhere the running engine's is used, and created if it
// has none yet.
AdRuntime* AdRuntime::ForThisThread() {
    if (t_reportRuntime) return t_reportRuntime;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    if (AdRuntime* runtime = engine->Get<AdRuntime>()) return runtime;
    return &Current();
}

// Reseeding restarts the fill draws, so the same seed repeats the same sequence. Queued jobs and
// the SDK states are kept.
void AdRuntime::Configure(AdsConfig config) {
    config_ = std::move(config);
    rng_.seed(config_.seed);
}

double AdRuntime::Now() const { return engine_.time().realtimeSinceStartup; }

// A negative delay counts as zero, and even then the action waits for RunDueJobs instead of
// running inside this call.
void AdRuntime::After(double seconds, std::function<void()> mainAction) {
    jobs_.push_back(Job{Now() + std::max(0.0, seconds), ++nextJob_, std::move(mainAction)});
}

bool AdRuntime::ServersReachable() const { return config_.networkReachable && Device::Current().IsNetworkReachable(); }

// The early returns use up no random number. A draw lies in [0, 1): at a rate of 0.3, 0.25 fills
// and 0.4 does not, and a rate of 0 never fills.
bool AdRuntime::Fills(const std::string& unitId, bool alwaysFill) {
    if (alwaysFill || AdsConfig::IsPublishedTestUnit(unitId)) return true;
    if (config_.fillRate >= 1.0) return true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < config_.fillRate;
}

// The order of the checks decides which error is reported, and a draw is made only for a
// well-formed id with the servers reachable. Test units still fail when offline.
std::optional<LoadAdError> AdRuntime::FirstNetworkLoadOutcome(const std::string& unitId) {
    LoadAdError error;
    if (unitId.rfind("ca-app-pub-", 0) != 0) {
        error.code = LoadAdError::kInvalidRequest;
        error.message = fmt::format("Invalid request: '{}' is not an ad unit id.", unitId);
        return error;
    }
    if (!ServersReachable()) {
        error.code = LoadAdError::kNetworkError;
        error.message = "Network error: the ad servers could not be reached.";
        return error;
    }
    if (!Fills(unitId)) {
        error.code = LoadAdError::kNoFill;
        error.message = "No fill: there is no ad to show.";
        return error;
    }
    return std::nullopt;
}

void AdRuntime::Pump() {
    if (!reports_.WaitIdle(kReportWait))
        Log::Warning("The ad report thread is still busy after {} ms; its reports wait for a later frame", kReportWait.count());
    executor_.Drain();
}

bool AdRuntime::WaitForReports() { return reports_.WaitIdle(kReportWait); }

void AdRuntime::RunDueJobs() {
    // The tolerance lets a job due exactly now run despite rounding.
    const double now = Now() + 1e-9;
    // Due jobs leave the queue before any of them runs, because an action may call After and
    // change jobs_. A job queued that way waits for the next call, even with no delay.
    std::vector<Job> due;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
    // Jobs due at the same time run in the order they were queued.
    std::sort(due.begin(), due.end(), [](const Job& a, const Job& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& job : due) Engine::Guarded(job.action, "An ad network job");
}

void AdRuntime::PollEvents(Engine&) {
    Pump();
    RunDueJobs();
}

void AdRuntime::OnPause(Engine&, bool paused) {
    const AppState state = paused ? AppState::Background : AppState::Foreground;
    PostReport([this, state] { admob.appStateChanged.Raise(state); });
}

// Registering again returns the same generation, while registering after ForgetListener gives a
// new one. If an object with generation 1 is forgotten and another appears at the same address, it
// gets 2, and a late report carrying 1 is dropped.
std::uint64_t AdRuntime::RegisterListener(const void* listener) {
    std::lock_guard lock(listenerMutex_);
    auto it = listeners_.find(listener);
    if (it == listeners_.end()) it = listeners_.emplace(listener, ++nextListener_).first;
    return it->second;
}

bool AdRuntime::DeliverTo(const void* listener, std::uint64_t generation, const std::function<void()>& deliver) {
    std::lock_guard lock(listenerMutex_);
    auto it = listeners_.find(listener);
    if (it == listeners_.end() || it->second != generation) return false;
    // Runs with the lock held, which is what makes ForgetListener wait. The mutex is not
    // recursive, so `deliver` must not call any of the three listener methods itself.
    deliver();
    return true;
}

void AdRuntime::ForgetListener(const void* listener) {
    std::lock_guard lock(listenerMutex_);
    listeners_.erase(listener);
}

}  // namespace rs
