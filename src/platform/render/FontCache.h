#pragma once
// The DejaVu faces at the pixel sizes in use. Owns SDL_ttf's initialisation. Needs no window,
// so text can be measured headless. Fonts not used for a while are closed in Trim().
#include <map>
#include <memory>
#include <string>

#include "platform/render/Font.h"

namespace rs {

class FontCache {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    explicit FontCache(std::string regularPath = kRegularPath, std::string boldPath = kBoldPath);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Null when the face cannot be opened (logged once per face). Sizes are rounded and clamped
    // to 4..512. The pointer stays valid until the next Trim().
    Font* Get(float pixelSize, bool bold);
    // Closes fonts unused for `maxIdleTicks` ticks once more than `keep` are open; one tick per
    // call. The renderer calls it once a frame.
    void Trim(int keep = 24, int maxIdleTicks = 600);
    std::size_t OpenCount() const { return fonts_.size(); }

private:
    struct Entry {
        std::unique_ptr<Font> font;
        std::uint64_t lastUse = 0;
    };
    std::string paths_[2];
    bool failed_[2] = {false, false};
    bool ttfReady_ = false;
    std::uint64_t tick_ = 0;
    std::map<std::pair<int, bool>, Entry> fonts_;
};

}  // namespace rs
