#pragma once
// The consent service stand-in's information request: whether this user must be asked for
// consent (the ad settings decide; the debug geography and test devices are recorded), and
// whether a form is available. Main thread; the update's report arrives on the report thread.
#include <functional>
#include <optional>

#include "platform/ads/ConsentTypes.h"

namespace rs {

class ConsentInformation {
public:
    static void Update(const ConsentRequestParameters& parameters, std::function<void(std::optional<FormError>)> onUpdated);
    static bool IsConsentFormAvailable();
    static ConsentStatus GetConsentStatus();
    static bool CanRequestAds();
    // Forgets the consent given (as the SDK's reset does, for testing).
    static void Reset();
};

}  // namespace rs
