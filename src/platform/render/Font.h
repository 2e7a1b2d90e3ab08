#pragma once
// One TrueType face at one pixel size, with its glyphs rasterised once into an RGBA atlas
// (white, coverage in alpha), each the first time it is asked for. The atlas starts with room
// for all of printable ASCII.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "platform/render/Rect.h"
#include "platform/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace rs {

struct Glyph {
    glm::vec2 offset{0.0f};  // top-left of the bitmap, from the pen at the top of the line
    glm::vec2 size{0.0f};    // zero for blank glyphs such as space
    Rect uv;                 // normalised atlas rectangle
    float advance = 0.0f;
};

class Font {
public:
    // Null (and a logged error) when the file does not open. TTF must be initialised.
    static std::unique_ptr<Font> Open(const std::string& path, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return pixelSize_; }
    float Ascent() const { return ascent_; }
    float LineHeight() const { return lineHeight_; }
    // Characters the face lacks come back as '?'.
    const Glyph& GetGlyph(char32_t c);
    float Kerning(char32_t previous, char32_t c);
    const std::shared_ptr<Texture>& Atlas() const { return atlas_; }

private:
    Font(TTF_Font* font, int pixelSize);
    bool Rasterise(char32_t c, Glyph& out);
    bool Reserve(int w, int h, int& x, int& y);

    TTF_Font* font_ = nullptr;
    int pixelSize_ = 0;
    float ascent_ = 0, lineHeight_ = 0;
    std::shared_ptr<Texture> atlas_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, float> kerning_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

}  // namespace rs
