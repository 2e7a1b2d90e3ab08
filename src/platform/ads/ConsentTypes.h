/*
 * Carries a consent request in, and a status or an error out, between callers and the consent
 * code.
 */
#pragma once
// Value types of the consent service stand-in.
#include <string>
#include <vector>

namespace rs {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* ConsentStatusName(ConsentStatus status);

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

// Travels in an optional, where empty means success; code 2 means unreachable both for an update
// and for a form load.
struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

}  // namespace rs
