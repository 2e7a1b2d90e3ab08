#pragma once
// The first ad network's SDK stand-in: initialisation, request configuration, app-state
// notifications, the ad inspector and the main-thread executor. Calls are made on the main
// thread; every report (the callbacks below and the ads' events) arrives on the SDK's report
// thread and must be handed to the main thread (ExecuteInUpdate) before it touches the game.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/ads/AdTypes.h"

namespace rs {

class MobileAds {
public:
    // Reports once initialisation completes (again for every later call).
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    static bool IsInitialized();
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static RequestConfiguration GetRequestConfiguration();
    // On iOS the real SDK pauses the app while a full-screen ad shows; kept, not acted on here.
    static void SetiOSAppPauseOnBackground(bool pause);

    // App-state notifications (the app went to the background or came back). Unsubscribe
    // waits for a notification in progress.
    static std::uint64_t SubscribeAppStateChanged(std::function<void(AppState)> handler);
    static void UnsubscribeAppStateChanged(std::uint64_t id);

    static void OpenAdInspector(std::function<void(std::optional<AdInspectorError>)> onClosed);

    // Any thread: runs `action` on the main thread at the next frame.
    static void ExecuteInUpdate(std::function<void()> action);
};

}  // namespace rs
