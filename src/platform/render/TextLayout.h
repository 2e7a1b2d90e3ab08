#pragma once
// Places the glyphs of a UTF-8 string in a box: explicit line breaks, greedy word wrapping
// (a word wider than the box breaks between characters), horizontal and vertical alignment.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Font.h"
#include "platform/render/Rect.h"
#include "platform/render/TextStyle.h"

namespace rs {

struct GlyphQuad {
    Rect dst;
    Rect uv;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    glm::vec2 size{0.0f};  // extent of the laid-out lines
    int lineCount = 0;
};

class TextLayout {
public:
    // `wrap` breaks lines at box.w (when it is positive). Positions are snapped to whole pixels.
    static TextLayoutResult Layout(Font& font, std::string_view text, const Rect& box, TextAlign align,
                                   TextVAlign valign, bool wrap, float lineSpacing = 1.0f);
    // Size of the text laid out with lines no wider than `wrapWidth` (none when <= 0).
    static glm::vec2 Measure(Font& font, std::string_view text, float wrapWidth = 0.0f, float lineSpacing = 1.0f);
    // Invalid sequences decode to U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);

private:
    struct Line {
        std::size_t begin, end;
        float width;
    };
    static std::vector<Line> BreakLines(Font& font, const std::u32string& text, float wrapWidth);
};

}  // namespace rs
