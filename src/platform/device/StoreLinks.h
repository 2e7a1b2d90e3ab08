#pragma once
// The store and web pages the menus open, built from the device settings: the store listing
// of an app, the developer's page and the privacy policy. Query values are percent-encoded.
#include <string>

#include "platform/device/DeviceSettings.h"

namespace rs {

class StoreLinks {
public:
    explicit StoreLinks(const DeviceSettings& settings) : settings_(settings) {}

    // <store>/store/apps/details?id=<packageId>
    std::string Listing(const std::string& packageId) const;
    // <store>/store/apps/developer?id=<developer>&hl=<language>&gl=<country>
    std::string DeveloperPage() const;
    std::string PrivacyPolicy() const { return settings_.privacyPolicy; }

private:
    const DeviceSettings& settings_;
};

}  // namespace rs
