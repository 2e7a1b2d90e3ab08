/*
 * Runs the consent flow as a chain of callbacks: update the status, load a form, show it if
 * consent is required, then load the next one. Each callback is static and holds a Ref, and it
 * either logs an error and ends the chain or queues the next step with ExecuteInUpdate. The queued
 * step checks the Ref before it touches the component. The cycle settles once consent is no longer
 * required, since the newly loaded form is then kept without being shown.
 */
#include "ads/GDPRScript.h"

#include "platform/ads/AdRuntime.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/ads/MobileAds.h"

void GDPRScript::Start() {
    ConsentDebugSettings debugSettings;
    debugSettings.debugGeography = DebugGeography::EEA;
    debugSettings.testDeviceHashedIds = AdRuntime::Current().config().testDeviceHashedIds;

    ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.consentDebugSettings = debugSettings;

    // The reply can arrive after this component is destroyed, so the callback captures a Ref,
    // which can be tested, instead of a bare `this`.
    Ref<GDPRScript> self(this);
    ConsentInformation::Update(request, [self](std::optional<FormError> error) { OnConsentInfoUpdated(self, error); });
}

void GDPRScript::OnConsentInfoUpdated(const Ref<GDPRScript>& self, const std::optional<FormError>& error) {
    if (error) {
        Log::Error(error->Message);
        return;
    }
    MobileAds::ExecuteInUpdate([self] {
        GDPRScript* me = self.get();
        // When no form is available the flow simply ends here, with nothing logged.
        if (me && ConsentInformation::IsConsentFormAvailable()) me->LoadConsentForm();
    });
}

void GDPRScript::LoadConsentForm() {
    Ref<GDPRScript> self(this);
    ConsentForm::Load([self](std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
        OnLoadConsentForm(self, std::move(form), error);
    });
}

void GDPRScript::OnLoadConsentForm(const Ref<GDPRScript>& self, std::shared_ptr<ConsentForm> form,
                                   const std::optional<FormError>& error) {
    if (error) {
        Log::Error(error->Message);
        return;
    }
    // Capturing the shared pointer by value keeps the form alive until the queued step runs.
    MobileAds::ExecuteInUpdate([self, form] {
        GDPRScript* me = self.get();
        if (!me) return;
        // Stored before Show so that the component owns the form while it is on screen.
        me->_consentForm = form;
        if (ConsentInformation::GetConsentStatus() == ConsentStatus::Required)
            me->_consentForm->Show([self](std::optional<FormError> showError) { OnShowForm(self, showError); });
    });
}

void GDPRScript::OnShowForm(const Ref<GDPRScript>& self, const std::optional<FormError>& error) {
    if (error) {
        Log::Error(error->Message);
        return;
    }
    MobileAds::ExecuteInUpdate([self] {
        // A form that has been shown is replaced by a fresh one, and OnLoadConsentForm decides
        // from the current status whether that one is shown too.
        if (GDPRScript* me = self.get()) me->LoadConsentForm();
    });
}
