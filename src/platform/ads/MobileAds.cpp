/*
 * Starts the first network and keeps its settings and app-state subscribers in the runtime's
 * `admob` record. Initialize and the ad inspector answer after the load latency through the report
 * thread, while the setters and getters act at once. ExecuteInUpdate goes the other way, handing
 * work from a callback back to the main thread.
 */
#include "platform/ads/MobileAds.h"

#include "platform/ads/AdRuntime.h"
#include "platform/engine/Log.h"

namespace rs {

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    AdRuntime& rt = AdRuntime::Current();
    rt.admob.initializing = true;
    rt.AfterLoadLatency([&rt, onComplete = std::move(onComplete)] {
        // Set even when the servers cannot be reached; that failure shows in the adapter status
        // alone, so callers who care must read it.
        rt.admob.initialized = true;
        rt.admob.initializing = false;
        InitializationStatus status;
        const bool reachable = rt.ServersReachable();
        status.adapters["com.google.android.gms.ads.MobileAds"] = AdapterStatus{
            reachable ? AdapterStatus::State::Ready : AdapterStatus::State::NotReady,
            reachable ? "Ready." : "The ad servers could not be reached."};
        if (onComplete) rt.PostReport([onComplete, status] { onComplete(status); });
    });
}

bool MobileAds::IsInitialized() { return AdRuntime::Current().admob.initialized; }

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    AdRuntime::Current().admob.requestConfiguration = configuration;
}

RequestConfiguration MobileAds::GetRequestConfiguration() { return AdRuntime::Current().admob.requestConfiguration; }

void MobileAds::SetiOSAppPauseOnBackground(bool pause) { AdRuntime::Current().admob.iosPauseOnBackground = pause; }

std::uint64_t MobileAds::SubscribeAppStateChanged(std::function<void(AppState)> handler) {
    return AdRuntime::Current().admob.appStateChanged.Subscribe(std::move(handler));
}

void MobileAds::UnsubscribeAppStateChanged(std::uint64_t id) {
    // Subscribers may unsubscribe during shutdown, when the engine or the runtime is already gone
    // and there is nothing left to remove.
    if (Engine::CurrentOrNull())
        if (AdRuntime* rt = Engine::Current().Get<AdRuntime>()) rt->admob.appStateChanged.Unsubscribe(id);
}

void MobileAds::OpenAdInspector(std::function<void(std::optional<AdInspectorError>)> onClosed) {
    AdRuntime& rt = AdRuntime::Current();
    rt.AfterLoadLatency([&rt, onClosed = std::move(onClosed)] {
        std::optional<AdInspectorError> error;
        // Judged when the request comes due, so an Initialize that finishes in the meantime is
        // enough.
        if (!rt.admob.initialized) {
            error = AdInspectorError{};
            // Code 0 is still a failure here: success is the empty optional, not a zero code.
            error->code = 0;
            error->message = "The Mobile Ads SDK has not been initialised.";
        } else if (!rt.ServersReachable()) {
            error = AdInspectorError{};
            error->code = 1;
            error->message = "The ad inspector could not reach the ad servers.";
        }
        if (onClosed) rt.PostReport([onClosed, error] { onClosed(error); });
    });
}

void MobileAds::ExecuteInUpdate(std::function<void()> action) {
    // The lookup may find no runtime, for instance in a late callback; the action is then logged
    // and dropped without being run.
    AdRuntime* rt = AdRuntime::ForThisThread();
    if (!rt) {
        Log::Warning("A main-thread ad callback was dropped: no ad runtime is running");
        return;
    }
    rt->PostToMain(std::move(action));
}

}  // namespace rs
