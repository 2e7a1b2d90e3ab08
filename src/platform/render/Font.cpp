#include "platform/render/Font.h"

#include <algorithm>

#include <SDL2/SDL_ttf.h>

#include "platform/engine/Log.h"

namespace rs {
namespace {

constexpr int kMaxAtlasHeight = 4096;

}  // namespace

std::unique_ptr<Font> Font::Open(const std::string& path, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        Log::Error("font: cannot open '{}' at {} px: {}", path, pixelSize, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(f, 1);
    return std::unique_ptr<Font>(new Font(f, pixelSize));
}

Font::Font(TTF_Font* font, int pixelSize) : font_(font), pixelSize_(pixelSize) {
    ascent_ = static_cast<float>(TTF_FontAscent(font_));
    lineHeight_ = static_cast<float>(TTF_FontLineSkip(font_));
    int width = pixelSize_ <= 40 ? 512 : (pixelSize_ <= 96 ? 1024 : 2048);
    // Glyphs are rasterised when first asked for (all of printable ASCII up front cost 3-9 ms a
    // size, a stall whenever a label took a new size), into room for all of printable ASCII, so
    // laying out a frame's text does not grow the atlas under glyphs already placed.
    const int cell = static_cast<int>(lineHeight_) + 1;
    const int perShelf = std::max(1, (width - 1) / cell);
    const int shelves = (95 + perShelf - 1) / perShelf;
    int height = std::clamp(shelves * cell + 2, 64, kMaxAtlasHeight);
    atlas_ = Texture::Create(Bitmap(width, height, {255, 255, 255, 0}), TextureOptions{true, false, false});
}

Font::~Font() {
    if (font_) TTF_CloseFont(font_);
}

const Glyph& Font::GetGlyph(char32_t c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (!TTF_GlyphIsProvided32(font_, c) || !Rasterise(c, g)) {
        if (c != U'?') return glyphs_[c] = GetGlyph(U'?');
    }
    return glyphs_[c] = g;
}

float Font::Kerning(char32_t previous, char32_t c) {
    std::uint64_t key = (static_cast<std::uint64_t>(previous) << 32) | c;
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    float k = static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font_, previous, c));
    kerning_[key] = k;
    return k;
}

bool Font::Reserve(int w, int h, int& x, int& y) {
    Bitmap& atlas = atlas_->EditPixels();
    if (w + 2 > atlas.Width()) return false;
    if (shelfX_ + w + 1 > atlas.Width()) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + 1 > atlas.Height()) {
        if (atlas.Height() * 2 > kMaxAtlasHeight) return false;
        Bitmap bigger(atlas.Width(), atlas.Height() * 2, {255, 255, 255, 0});
        bigger.Blit(atlas, 0, 0);
        atlas = std::move(bigger);
        // Existing glyphs keep their pixels but their normalised rows halve.
        for (auto& [ch, g] : glyphs_) {
            g.uv.y *= 0.5f;
            g.uv.h *= 0.5f;
        }
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

bool Font::Rasterise(char32_t c, Glyph& g) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
    g.advance = static_cast<float>(advance);
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, c, SDL_Color{255, 255, 255, 255});
    if (!s) return true;  // blank glyph: advance only
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return true;
    SDL_LockSurface(argb);
    // Trim to the inked pixels so the atlas holds no empty cells.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    auto alphaAt = [&](int x, int y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        return static_cast<std::uint8_t>(row[x] >> 24);
    };
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x); x1 = std::max(x1, x);
                y0 = std::min(y0, y); y1 = std::max(y1, y);
            }
    bool ok = true;
    if (x1 >= x0) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1, ax = 0, ay = 0;
        if (Reserve(w, h, ax, ay)) {
            Bitmap& atlas = atlas_->EditPixels();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) atlas.Set(ax + x, ay + y, {255, 255, 255, alphaAt(x0 + x, y0 + y)});
            // SDL_ttf puts the surface's left edge at the pen, or at minx when the glyph
            // overhangs to the left.
            g.offset = {static_cast<float>(std::min(0, minx) + x0), static_cast<float>(y0)};
            g.size = {static_cast<float>(w), static_cast<float>(h)};
            float aw = static_cast<float>(atlas.Width()), ah = static_cast<float>(atlas.Height());
            g.uv = {ax / aw, ay / ah, w / aw, h / ah};
        } else {
            Log::Warning("font: glyph atlas full at {} px; U+{:04X} is not drawn", pixelSize_, static_cast<std::uint32_t>(c));
            ok = false;
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return ok;
}

}  // namespace rs
