/*
 * Plays the second network: Load and Show check the state in the runtime's `orrin` record and
 * answer through listeners, not return values. Initialize must have taken effect before a load
 * comes due, and a load must have put the placement in `orrin.loaded` before Show, which takes it
 * out again. Answers go through ReportTo with the registration number taken at the call, so Forget
 * cuts off those still on their way. The functions at the top turn the enums into text.
 */
#include "platform/ads/Advertisement.h"

#include <cctype>

#include "platform/ads/AdRuntime.h"
#include "platform/engine/Log.h"

namespace rs {

const char* OrrinAdsLoadErrorName(OrrinAdsLoadError error) {
    switch (error) {
        case OrrinAdsLoadError::INITIALIZE_FAILED: return "INITIALIZE_FAILED";
        case OrrinAdsLoadError::INTERNAL_ERROR: return "INTERNAL_ERROR";
        case OrrinAdsLoadError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
        case OrrinAdsLoadError::NO_FILL: return "NO_FILL";
        case OrrinAdsLoadError::TIMEOUT: return "TIMEOUT";
    }
    // Reached by a value that no case names, such as one cast from an integer, so the result is
    // never null.
    return "INTERNAL_ERROR";
}

const char* OrrinAdsShowErrorName(OrrinAdsShowError error) {
    switch (error) {
        case OrrinAdsShowError::NOT_INITIALIZED: return "NOT_INITIALIZED";
        case OrrinAdsShowError::NOT_READY: return "NOT_READY";
        case OrrinAdsShowError::VIDEO_PLAYER_ERROR: return "VIDEO_PLAYER_ERROR";
        case OrrinAdsShowError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
        case OrrinAdsShowError::NO_CONNECTION: return "NO_CONNECTION";
        case OrrinAdsShowError::ALREADY_SHOWING: return "ALREADY_SHOWING";
        case OrrinAdsShowError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    }
    return "INTERNAL_ERROR";
}

const char* OrrinAdsShowCompletionStateName(OrrinAdsShowCompletionState state) {
    switch (state) {
        case OrrinAdsShowCompletionState::SKIPPED: return "SKIPPED";
        case OrrinAdsShowCompletionState::COMPLETED: return "COMPLETED";
        case OrrinAdsShowCompletionState::UNKNOWN: return "UNKNOWN";
    }
    return "UNKNOWN";
}

namespace {

// Delivers `deliver` to the listener on the report thread, if it is still the registration
// made when the call came in (`generation`): a listener forgotten since is never reached.
template <class Listener, class F>
void ReportTo(AdRuntime& rt, Listener* listener, std::uint64_t generation, F deliver) {
    // A call made without a listener carries generation 0 and ends here, so callers need not test
    // for null.
    if (!listener) return;
    // The job owns `deliver`, since the caller may have returned by the time it runs; `rt` is held
    // by reference and must outlive the queued job.
    rt.PostReport([&rt, listener, generation, deliver = std::move(deliver)] {
        rt.DeliverTo(listener, generation, [&] { deliver(*listener); });
    });
}

}  // namespace

void Advertisement::Initialize(const std::string& gameId, bool testMode) {
    AdRuntime& rt = AdRuntime::Current();
    // An empty id changes nothing: a network initialised earlier keeps its old id and mode.
    if (gameId.empty()) {
        Log::Error("The second ad network was not initialised: its game id is empty");
        return;
    }
    rt.orrin.initialized = true;
    rt.orrin.gameId = gameId;
    rt.orrin.testMode = testMode;
}

bool Advertisement::isInitialized() { return AdRuntime::Current().orrin.initialized; }

bool Advertisement::testMode() { return AdRuntime::Current().orrin.testMode; }

void Advertisement::Load(const std::string& placementId, OrrinAdsLoadListener* listener) {
    AdRuntime& rt = AdRuntime::Current();
    // Registered at the call, not when the load comes due, so that a Forget in between outdates
    // this generation and the answer is dropped.
    const std::uint64_t generation = listener ? rt.RegisterListener(listener) : 0;
    rt.AfterLoadLatency([&rt, placementId, listener, generation] {
        auto fail = [&](OrrinAdsLoadError error, std::string message) {
            // A failed load also takes away an ad the placement held from an earlier load.
            rt.orrin.loaded.erase(placementId);
            ReportTo(rt, listener, generation, [placementId, error, message](OrrinAdsLoadListener& l) {
                l.OnOrrinAdsFailedToLoad(placementId, error, message);
            });
        };
        // These checks run after the latency and judge the state at that moment, so an Initialize
        // made after Load but before it comes due still counts. Their order decides which error
        // wins: an empty id with unreachable servers gives INVALID_ARGUMENT.
        if (!rt.orrin.initialized) return fail(OrrinAdsLoadError::INITIALIZE_FAILED, "The SDK is not initialised.");
        if (placementId.empty()) return fail(OrrinAdsLoadError::INVALID_ARGUMENT, "The placement id is empty.");
        if (!rt.ServersReachable()) return fail(OrrinAdsLoadError::TIMEOUT, "The ad request timed out: the ad servers could not be reached.");
        if (!rt.Fills(placementId, rt.orrin.testMode))
            return fail(OrrinAdsLoadError::NO_FILL, "No fill for placement " + placementId + ".");
        // Stored before the report is posted, so the placement is ready by the time the listener
        // hears of it.
        rt.orrin.loaded.insert(placementId);
        ReportTo(rt, listener, generation, [placementId](OrrinAdsLoadListener& l) { l.OnOrrinAdsAdLoaded(placementId); });
    });
}

void Advertisement::Show(const std::string& placementId, OrrinAdsShowListener* listener) {
    AdRuntime& rt = AdRuntime::Current();
    const std::uint64_t generation = listener ? rt.RegisterListener(listener) : 0;
    auto fail = [&](OrrinAdsShowError error, std::string message) {
        ReportTo(rt, listener, generation, [placementId, error, message](OrrinAdsShowListener& l) {
            l.OnOrrinAdsShowFailure(placementId, error, message);
        });
    };
    // Unlike a load, a show is judged at once. An unloaded placement shown over another ad reports
    // NOT_READY, not ALREADY_SHOWING, and none of these failures spends a loaded ad.
    if (!rt.orrin.initialized) return fail(OrrinAdsShowError::NOT_INITIALIZED, "The SDK is not initialised.");
    if (!rt.orrin.loaded.count(placementId)) return fail(OrrinAdsShowError::NOT_READY, "Placement " + placementId + " is not ready.");
    if (rt.overlay().coversGame()) return fail(OrrinAdsShowError::ALREADY_SHOWING, "Another ad or form is already on screen.");

    std::string lower = placementId;
    // A plain char may be negative for bytes above 127, which std::tolower does not accept, hence
    // the cast to unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // `Main_Rewarded` becomes `main_rewarded` and matches, so it runs 15 seconds by default;
    // `lobby` does not match and runs 5.
    const bool rewarded = lower.find("rewarded") != std::string::npos;
    FullScreenShow show;
    show.network = "Orrin";
    show.format = rewarded ? "Rewarded" : "Interstitial";
    show.unitId = placementId;
    show.duration = rewarded ? rt.config().rewardedSeconds : rt.config().interstitialSeconds;
    show.closeAfter = rt.config().closeButtonDelaySeconds;
    show.onClose = [&rt, placementId, listener, generation](bool watchedToEnd) {
        // With the default times a rewarded ad closed after 8 of its 15 seconds reports SKIPPED.
        const auto state = watchedToEnd ? OrrinAdsShowCompletionState::COMPLETED : OrrinAdsShowCompletionState::SKIPPED;
        ReportTo(rt, listener, generation, [placementId, state](OrrinAdsShowListener& l) { l.OnOrrinAdsShowComplete(placementId, state); });
    };
    show.onClick = [&rt, placementId, listener, generation] {
        ReportTo(rt, listener, generation, [placementId](OrrinAdsShowListener& l) { l.OnOrrinAdsShowClick(placementId); });
    };
    rt.overlay().Begin(std::move(show));
    // Spent at the start of the show, not at its close, so a load that succeeds while the ad plays
    // keeps its own ad for the next show.
    rt.orrin.loaded.erase(placementId);
    ReportTo(rt, listener, generation, [placementId](OrrinAdsShowListener& l) { l.OnOrrinAdsShowStart(placementId); });
}

void Advertisement::Forget(const OrrinAdsLoadListener* listener) {
    // A listener may outlive the engine at shutdown; with no engine or runtime there is nothing to
    // unregister.
    if (Engine::CurrentOrNull())
        if (AdRuntime* rt = Engine::Current().Get<AdRuntime>()) rt->ForgetListener(listener);
}

void Advertisement::Forget(const OrrinAdsShowListener* listener) {
    if (Engine::CurrentOrNull())
        if (AdRuntime* rt = Engine::Current().Get<AdRuntime>()) rt->ForgetListener(listener);
}

}  // namespace rs
