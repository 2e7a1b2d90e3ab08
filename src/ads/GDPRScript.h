#pragma once
// Asks the consent service for the user's consent status when it starts and shows the
// consent form when consent is required; keeps a loaded form ready for a later showing.
// Independent of the AdMob initialisation.
#include <memory>
#include <optional>

#include "core/Game.h"
#include "platform/ads/ConsentForm.h"

class GDPRScript : public Component {
public:
    std::shared_ptr<rs::ConsentForm> _consentForm;

    void Start() override;

private:
    void LoadConsentForm();
    static void OnConsentInfoUpdated(const Ref<GDPRScript>& self, const std::optional<rs::FormError>& error);
    static void OnLoadConsentForm(const Ref<GDPRScript>& self, std::shared_ptr<rs::ConsentForm> form,
                                  const std::optional<rs::FormError>& error);
    static void OnShowForm(const Ref<GDPRScript>& self, const std::optional<rs::FormError>& error);
};
