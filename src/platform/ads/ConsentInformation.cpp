/*
 * Answers whether consent is needed from the runtime's consent record, which ConsentForm also
 * writes. Update changes the status after the latency; until then the queries return what the
 * record held before.
 */
#include "platform/ads/ConsentInformation.h"

#include "platform/ads/AdRuntime.h"

namespace rs {

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void(std::optional<FormError>)> onUpdated) {
    AdRuntime& rt = AdRuntime::Current();
    rt.consent.lastParameters = parameters;
    rt.AfterLoadLatency([&rt, onUpdated = std::move(onUpdated)] {
        std::optional<FormError> error;
        if (!rt.ServersReachable()) {
            // A failed update leaves the status and form availability as they were.
            error = FormError{2, "Error making request: the consent service could not be reached."};
        } else {
            rt.consent.infoUpdated = true;
            // An answer already given survives a new update, even when the settings require
            // consent.
            if (rt.consent.status != ConsentStatus::Obtained)
                rt.consent.status = rt.config().consentRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
            // Once available, a form stays so even if a later update finds consent not required.
            rt.consent.formAvailable = rt.consent.formAvailable || rt.config().consentRequired;
        }
        if (onUpdated) rt.PostReport([onUpdated, error] { onUpdated(error); });
    });
}

bool ConsentInformation::IsConsentFormAvailable() { return AdRuntime::Current().consent.formAvailable; }

ConsentStatus ConsentInformation::GetConsentStatus() { return AdRuntime::Current().consent.status; }

bool ConsentInformation::CanRequestAds() {
    const ConsentStatus status = GetConsentStatus();
    return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

void ConsentInformation::Reset() {
    AdRuntime& rt = AdRuntime::Current();
    // Replaces the whole record, the last request parameters included, not just the user's answer.
    rt.consent = AdRuntime::Consent{};
}

}  // namespace rs
