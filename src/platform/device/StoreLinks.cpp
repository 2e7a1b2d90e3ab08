/*
 * Builds store web addresses by passing WebAddress::Build the configured base, a fixed path and
 * query pairs, reading settings_ again on each call.
 */
#include "platform/device/StoreLinks.h"

#include "platform/device/WebAddress.h"

namespace rs {

std::string StoreLinks::Listing(const std::string& packageId) const {
    return WebAddress::Build(settings_.storeBase, "/store/apps/details", {{"id", packageId}});
}

std::string StoreLinks::DeveloperPage() const {
    return WebAddress::Build(settings_.storeBase, "/store/apps/developer",
                             {{"id", settings_.developerId}, {"hl", settings_.storeLanguage}, {"gl", settings_.storeCountry}});
}

}  // namespace rs
