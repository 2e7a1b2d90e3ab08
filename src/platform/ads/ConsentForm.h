#pragma once
// The consent form of the consent service stand-in. Loaded once the information is up to
// date and a form is available; shown once (on the overlay, with the buttons
// `ConsentAccept` and `ConsentDecline`); the show reports when the user has chosen. Main
// thread; reports arrive on the report thread.
#include <functional>
#include <memory>
#include <optional>

#include "platform/ads/ConsentTypes.h"

namespace rs {

class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
public:
    static void Load(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded);
    void Show(std::function<void(std::optional<FormError>)> onClosed);
    bool shown() const { return shown_; }

private:
    ConsentForm() = default;
    bool shown_ = false;
};

}  // namespace rs
