/*
 * Turns UTF-8 text into positioned glyph quads, or just into a size. Layout and Measure both
 * decode to code points, then let BreakLines cut these into index ranges with widths; Layout goes
 * on to align each line and walk a pen along it. Because both share the breaking and the line
 * height, a measured size matches what is later placed with the same font, wrap width and spacing.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace rs {

std::u32string TextLayout::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length: 0xC3 (110 00011) starts two bytes. A
        // stray continuation byte gives 0 and is replaced.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) { ok = false; break; }
            c = (c << 6) | (cb & 0x3F);
        }
        // Surrogates and values past U+10FFFF are not characters. Only one byte is skipped, so a
        // valid character right after a broken lead byte still decodes.
        if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += len;
    }
    return out;
}

std::vector<TextLayout::Line> TextLayout::BreakLines(Font& font, const std::u32string& text, float wrapWidth) {
    // Trailing spaces are left out of the width, so they don't shift centred or right-aligned
    // lines.
    auto widthOf = [&](std::size_t b, std::size_t e) {
        while (e > b && text[e - 1] == U' ') --e;
        float w = 0;
        for (std::size_t k = b; k < e; ++k) {
            w += font.GetGlyph(text[k]).advance;
            if (k > b) w += font.Kerning(text[k - 1], text[k]);
        }
        return w;
    };
    const bool wrap = wrapWidth > 0;
    std::vector<Line> lines;
    std::size_t paraStart = 0;
    while (true) {
        std::size_t paraEnd = text.find(U'\n', paraStart);
        if (paraEnd == std::u32string::npos) paraEnd = text.size();
        std::size_t start = paraStart;
        // An empty paragraph still takes up a line: "a\n" gives two lines and an empty string
        // gives one.
        if (start == paraEnd) lines.push_back({start, start, 0.0f});
        while (start < paraEnd) {
            float w = 0;
            std::size_t k = start, lastSpace = std::u32string::npos;
            for (; k < paraEnd; ++k) {
                // Only a character other than a space can overflow the line. With advances of 10,
                // no kerning and a wrap width of 50, "abc defg" overflows at "e" (60), goes back
                // to the space and gives "abc" (30), then "defg".
                float a = font.GetGlyph(text[k]).advance + (k > start ? font.Kerning(text[k - 1], text[k]) : 0.0f);
                if (text[k] == U' ') lastSpace = k;
                else if (wrap && k > start && w + a > wrapWidth) break;
                w += a;
            }
            if (k == paraEnd) {
                lines.push_back({start, paraEnd, widthOf(start, paraEnd)});
                break;
            }
            // Without a space to break at, the word is cut before k. As k is past start, each line
            // takes at least one character and the loop ends.
            std::size_t end = (lastSpace != std::u32string::npos && lastSpace > start) ? lastSpace : k;
            lines.push_back({start, end, widthOf(start, end)});
            start = end;
            while (start < paraEnd && text[start] == U' ') ++start;
        }
        if (paraEnd >= text.size()) break;
        paraStart = paraEnd + 1;
    }
    return lines;
}

TextLayoutResult TextLayout::Layout(Font& font, std::string_view utf8, const Rect& box, TextAlign align,
                                    TextVAlign valign, bool wrap, float lineSpacing) {
    TextLayoutResult r;
    std::u32string text = DecodeUtf8(utf8);
    // Breaking touches every glyph first, so the atlas cannot grow (and move uvs) while placing.
    std::vector<Line> lines = BreakLines(font, text, wrap ? box.w : 0.0f);
    float lineH = font.LineHeight() * std::max(0.1f, lineSpacing);
    r.lineCount = static_cast<int>(lines.size());
    r.size.y = lineH * r.lineCount;
    float y = box.y;
    if (valign == TextVAlign::Middle) y += (box.h - r.size.y) * 0.5f;
    else if (valign == TextVAlign::Bottom) y += box.h - r.size.y;
    y = std::round(y);
    for (const Line& line : lines) {
        r.size.x = std::max(r.size.x, line.width);
        float x = box.x;
        if (align == TextAlign::Center) x += (box.w - line.width) * 0.5f;
        else if (align == TextAlign::Right) x += box.w - line.width;
        float pen = std::round(x);
        for (std::size_t k = line.begin; k < line.end; ++k) {
            // Kerning starts at the line's second character, as in BreakLines, so the pen's path
            // agrees with line.width.
            if (k > line.begin) pen += font.Kerning(text[k - 1], text[k]);
            const Glyph& g = font.GetGlyph(text[k]);
            if (g.size.x > 0) r.quads.push_back({{pen + g.offset.x, y + g.offset.y, g.size.x, g.size.y}, g.uv});
            pen += g.advance;
        }
        y += lineH;
    }
    return r;
}

glm::vec2 TextLayout::Measure(Font& font, std::string_view utf8, float wrapWidth, float lineSpacing) {
    std::u32string text = DecodeUtf8(utf8);
    std::vector<Line> lines = BreakLines(font, text, wrapWidth);
    glm::vec2 size{0.0f, font.LineHeight() * std::max(0.1f, lineSpacing) * static_cast<float>(lines.size())};
    for (const Line& l : lines) size.x = std::max(size.x, l.width);
    return size;
}

}  // namespace rs
