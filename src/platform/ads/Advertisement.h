#pragma once
// The second ad network's SDK stand-in: initialise with a game id and test mode, load a unit
// with a load listener, show it with a show listener. A unit holds at most one ad; showing
// spends it, so a second show without a new load fails as not ready. A shown ad completes
// (COMPLETED) when its full length passed before the close, otherwise it was SKIPPED. In
// test mode every load fills. The stand-in plays a unit whose name holds "rewarded" (any
// letter case) at the rewarded length, any other at the interstitial length. Calls on the main thread; listeners are called on the report
// thread, and only while registered (see Forget).
#include <string>

#include "platform/ads/OrrinAdsListeners.h"

namespace rs {

class Advertisement {
public:
    static void Initialize(const std::string& gameId, bool testMode);
    static bool isInitialized();
    static bool testMode();
    static void Load(const std::string& placementId, OrrinAdsLoadListener* listener);
    static void Show(const std::string& placementId, OrrinAdsShowListener* listener);
    // Stops every report to `listener`; waits for one in progress. Call before it is destroyed.
    static void Forget(const OrrinAdsLoadListener* listener);
    static void Forget(const OrrinAdsShowListener* listener);
};

}  // namespace rs
