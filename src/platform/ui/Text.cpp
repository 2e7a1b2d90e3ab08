/*
 * Turns a label's settings into a pixel style, then draws or measures it. Draw and InkBox both
 * take their style from FittedStyle, so the measured box matches the drawn size. FittedStyle
 * starts from StyleAt and shrinks the text only when asked, remembering the last result.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/render/FontCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"

namespace rs {

TextStyle Text::StyleAt(float unit) const {
    TextStyle s;
    s.size = fontSize * unit;
    s.bold = bold;
    s.color = color;
    // The enum runs row by row, three to a row, so its order matters here: MiddleRight is 5,
    // giving column 2 and row 1.
    int a = static_cast<int>(alignment);
    s.align = static_cast<TextAlign>(a % 3);
    s.valign = static_cast<TextVAlign>(a / 3);
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.shadowColor = shadowColor;
    s.shadowOffset = glm::vec2(shadowOffset.x, -shadowOffset.y) * unit;
    return s;
}

TextStyle Text::FittedStyle(FontCache& fonts, const Rect& box, float unit) const {
    TextStyle s = StyleAt(unit);
    if (!shrinkToFit || wrap || box.w <= 0.0f) return s;
    Fitted& f = fitted_;
    // s.size is still the unfitted size here, so a new fontSize or unit forces another
    // measurement.
    if (f.boxWidth == box.w && f.size == s.size && f.bold == s.bold && f.lineSpacing == s.lineSpacing && f.text == text) {
        s.size = f.fittedSize;
        return s;
    }
    f = {text, box.w, s.size, s.lineSpacing, s.size, s.bold};
    // Glyph widths do not scale exactly with size (hinting, whole-pixel pens): step down from
    // the proportional guess until the line really fits.
    for (int attempt = 0; attempt < 8; ++attempt) {
        Font* font = fonts.Get(s.size, s.bold);
        if (!font) break;
        const float width = TextLayout::Measure(*font, text, 0.0f, s.lineSpacing).x;
        if (width <= box.w) break;
        // Size 40 measuring 250 in a box of 200 tries 32 next. At the floor of 4, or after eight
        // passes, the text may still be wider than the box.
        s.size = std::max(4.0f, std::min(s.size - 1.0f, s.size * box.w / width));
    }
    f.fittedSize = s.size;
    return s;
}

Rect Text::InkBox(FontCache& fonts, const Rect& box, float unit) const {
    const TextStyle s = FittedStyle(fonts, box, unit);
    Font* font = fonts.Get(s.size, s.bold);
    if (!font || text.empty()) return {box.x, box.y, 0.0f, 0.0f};
    const TextLayoutResult laid = TextLayout::Layout(*font, text, box, s.align, s.valign, s.wrap, s.lineSpacing);
    if (laid.quads.empty()) return {box.x, box.y, 0.0f, 0.0f};
    glm::vec2 lo = laid.quads.front().dst.Min(), hi = laid.quads.front().dst.Max();
    for (const GlyphQuad& q : laid.quads) {
        lo = glm::min(lo, q.dst.Min());
        hi = glm::max(hi, q.dst.Max());
    }
    return Rect::FromMinMax(lo, hi);
}

void Text::Draw(Renderer& r, const Rect& box, float unit, glm::vec4 tint) {
    if (text.empty()) return;
    TextStyle s = FittedStyle(r.Fonts(), box, unit);
    s.color *= tint;
    // Only alpha is applied, so the shadow fades with the label but keeps its own colour.
    s.shadowColor.a *= tint.a;
    r.DrawText(text, box, s);
}

}  // namespace rs
