/*
 * Loads the consent form after the usual latency and shows it on the overlay, writing the user's
 * choice to the runtime's consent record. A load needs a successful ConsentInformation::Update
 * before it comes due.
 */
#include "platform/ads/ConsentForm.h"

#include "platform/ads/AdRuntime.h"

namespace rs {

void ConsentForm::Load(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
    AdRuntime& rt = AdRuntime::Current();
    rt.AfterLoadLatency([&rt, onLoaded = std::move(onLoaded)] {
        std::shared_ptr<ConsentForm> form;
        std::optional<FormError> error;
        if (!rt.consent.infoUpdated) error = FormError{1, "The consent information has not been requested yet."};
        else if (!rt.ServersReachable()) error = FormError{2, "Error loading the form: the consent service could not be reached."};
        else if (!rt.consent.formAvailable) error = FormError{3, "No consent form is available for this app."};
        else form.reset(new ConsentForm());
        if (onLoaded) rt.PostReport([onLoaded, form, error] { onLoaded(form, error); });
    });
}

void ConsentForm::Show(std::function<void(std::optional<FormError>)> onClosed) {
    AdRuntime& rt = AdRuntime::Current();
    auto report = [&rt, onClosed](std::optional<FormError> error) {
        if (onClosed) rt.PostReport([onClosed, error] { onClosed(error); });
    };
    if (shown_) {
        report(FormError{4, "This consent form has already been shown."});
        return;
    }
    auto self = shared_from_this();
    const bool onScreen = rt.overlay().BeginConsent([&rt, self, report](bool accepted) {
        // Declining also counts as obtained: the status says that the user has answered and
        // `accepted` holds the answer, so CanRequestAds is true either way.
        rt.consent.status = ConsentStatus::Obtained;
        rt.consent.accepted = accepted;
        report(std::nullopt);
    });
    // `shown_` is still false here, so a form refused by the overlay can be shown later.
    if (!onScreen) {
        report(FormError{5, "Another form or ad is already on screen."});
        return;
    }
    shown_ = true;
}

}  // namespace rs
