#pragma once
// The running engine's ad network stand-ins: their settings, the report thread on which
// every SDK report arrives, the main-thread executor that the wrappers hand work to (drained
// once per frame, at the start of the frame, after the report thread has gone idle), the
// timed jobs that stand for network latency (real time), the fill draws, the on-screen
// state and each SDK's own state. No network traffic: everything is decided here.
//
// Timing: a report that becomes due in frame N is delivered on the report thread during
// frame N, and what it hands to the main thread runs at the start of frame N+1.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/AdsConfig.h"
#include "platform/ads/ConsentTypes.h"
#include "platform/ads/MainThreadExecutor.h"
#include "platform/ads/ReportThread.h"
#include "platform/engine/Engine.h"

namespace rs {

class AdRuntime : public EngineModule {
public:
    AdRuntime(Engine& engine, AdsConfig config);
    ~AdRuntime() override;
    AdRuntime(const AdRuntime&) = delete;
    AdRuntime& operator=(const AdRuntime&) = delete;

    // Main thread: the running engine's runtime, created from data/ads.json on first use.
    static AdRuntime& Current();
    // Gives `engine` its runtime, or reconfigures the one it has.
    static AdRuntime& Install(Engine& engine, AdsConfig config);
    // The runtime of this report thread, or on the main thread the running engine's (null
    // when there is none). Other threads must not call the SDKs.
    static AdRuntime* ForThisThread();

    const AdsConfig& config() const { return config_; }
    void Configure(AdsConfig config);
    AdOverlay& overlay() { return overlay_; }
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
    bool IsReportThread() const { return std::this_thread::get_id() == reports_.id(); }
    std::thread::id reportThreadId() const { return reports_.id(); }

    // Main thread ------------------------------------------------------------------------
    double Now() const;  // real seconds of the engine's clock
    void After(double seconds, std::function<void()> mainAction);
    void AfterLoadLatency(std::function<void()> mainAction) { After(config_.loadLatencySeconds, std::move(mainAction)); }
    // Whether the ad servers can be reached now (the settings and the device's connection).
    bool ServersReachable() const;
    // Draws whether a load gets an ad; the published test units (and `alwaysFill`) always do.
    bool Fills(const std::string& unitId, bool alwaysFill = false);
    // The first network's answer to a load of `unitId` now: nothing (an ad) or the error.
    std::optional<LoadAdError> FirstNetworkLoadOutcome(const std::string& unitId);
    // Waits for the report thread, then runs what was handed to the main thread.
    void Pump();
    // Waits until the report thread has delivered everything posted so far (tests).
    bool WaitForReports();
    std::size_t pendingJobs() const { return jobs_.size(); }

    // Any thread -------------------------------------------------------------------------------
    void PostReport(std::function<void()> job) { reports_.Post(std::move(job)); }
    void PostToMain(std::function<void()> action) { executor_.Post(std::move(action)); }

    // Report listeners held by raw pointer (the second network's): a report is delivered only
    // while its listener is registered, and Forget waits for a delivery in progress, so a
    // listener that forgets itself before it dies is never called afterwards.
    std::uint64_t RegisterListener(const void* listener);
    bool DeliverTo(const void* listener, std::uint64_t generation, const std::function<void()>& deliver);
    void ForgetListener(const void* listener);

    // Each SDK's own state (main thread unless noted).
    struct FirstNetwork {
        bool initialized = false;
        bool initializing = false;
        RequestConfiguration requestConfiguration;
        bool iosPauseOnBackground = false;
        AdEvent<AppState> appStateChanged;  // raised on the report thread
    } admob;
    struct Consent {
        bool infoUpdated = false;
        bool formAvailable = false;
        ConsentStatus status = ConsentStatus::Unknown;
        std::optional<bool> accepted;  // the user's last choice on the form
        ConsentRequestParameters lastParameters;
    } consent;
    struct SecondNetwork {
        bool initialized = false;
        std::string gameId;
        bool testMode = false;
        std::set<std::string> loaded;  // units with an ad ready to show
    } orrin;

    // EngineModule
    void PollEvents(Engine& engine) override;
    void OnPause(Engine& engine, bool paused) override;

private:
    struct Job {
        double due;
        std::uint64_t order;
        std::function<void()> action;
    };
    void RunDueJobs();

    Engine& engine_;
    AdsConfig config_;
    std::thread::id mainThread_;
    std::mt19937 rng_;
    AdOverlay overlay_;
    std::vector<Job> jobs_;
    std::uint64_t nextJob_ = 0;
    MainThreadExecutor executor_;
    std::mutex listenerMutex_;
    std::map<const void*, std::uint64_t> listeners_;
    std::uint64_t nextListener_ = 0;
    ReportThread reports_;  // last: joined before anything it reaches is destroyed
};

}  // namespace rs
