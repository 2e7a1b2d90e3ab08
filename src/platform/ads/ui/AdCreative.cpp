/*
 * Holds the process-wide list of creatives, starting with one plain entry, and turns an ad unit
 * and a serial into an index into it.
 */
#include "platform/ads/ui/AdCreative.h"

namespace rs {
namespace {

glm::vec4 Hex(unsigned rgb) { return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f}; }

std::vector<AdCreative>& Installed() {
    static std::vector<AdCreative> creatives = {
        {"Your Brand", "Your ad here", "A house ad of the ad networks' stand-ins.", "Learn more", nullptr, nullptr,
         Hex(0x5BC0F8), Hex(0xD8F1FF), Hex(0x3D7BFF)},
    };
    return creatives;
}

}  // namespace

const std::vector<AdCreative>& AdCreative::All() { return Installed(); }

void AdCreative::Install(std::vector<AdCreative> creatives) {
    if (!creatives.empty()) Installed() = std::move(creatives);
}

std::size_t AdCreative::Pick(std::string_view unitId, unsigned serial) {
    // FNV-1a: stable across runs, so a unit's first ad is always the same picture.
    std::size_t hash = 2166136261u;
    for (char c : unitId) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // Install ignores an empty list, so the divisor is at least 1. With three creatives, serials
    // 0, 1 and 2 give one unit three different indexes and serial 3 repeats the first.
    return (hash + serial) % All().size();
}

}  // namespace rs
