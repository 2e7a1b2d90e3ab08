/*
 * Keeps fonts open by rounded pixel size and boldness, opening a font on its first request and
 * stamping it with the current tick on each successful one. Trim advances that tick and closes
 * fonts whose stamp has grown too old, so idle fonts go only while it keeps being called.
 */
#include "platform/render/FontCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL2/SDL_ttf.h>

#include "platform/engine/Log.h"

namespace rs {

FontCache::FontCache(std::string regularPath, std::string boldPath) : paths_{std::move(regularPath), std::move(boldPath)} {
    // TTF_Init counts nested calls, so each cache pairs its own init with a quit.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Error("font: SDL_ttf does not start: {}; text will not be drawn", TTF_GetError());
}

FontCache::~FontCache() {
    // TTF_CloseFont must run before TTF_Quit, and members are destroyed only after this body, so
    // the map is emptied by hand.
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

Font* FontCache::Get(float pixelSize, bool bold) {
    if (!ttfReady_) return nullptr;
    int size = std::clamp(static_cast<int>(std::lround(std::isfinite(pixelSize) ? pixelSize : 4.0f)), 4, 512);
    auto key = std::make_pair(size, bold);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        int face = bold ? 1 : 0;
        // One failed open blocks the face at sizes not yet open, without another try; sizes
        // already open are still found above.
        if (failed_[face]) return nullptr;
        auto font = Font::Open(paths_[face], size);
        if (!font) {
            failed_[face] = true;
            return nullptr;
        }
        it = fonts_.emplace(key, Entry{std::move(font), tick_}).first;
    }
    it->second.lastUse = tick_;
    return it->second.font.get();
}

void FontCache::Trim(int keep, int maxIdleTicks) {
    ++tick_;
    if (static_cast<int>(fonts_.size()) <= keep) return;
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (tick_ - it->second.lastUse > static_cast<std::uint64_t>(maxIdleTicks)) it = fonts_.erase(it);
        else ++it;
    }
}

}  // namespace rs
