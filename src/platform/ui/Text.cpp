#include "platform/ui/Text.h"

#include "platform/render/Renderer.h"

namespace rs {

TextStyle Text::StyleAt(float unit) const {
    TextStyle s;
    s.size = fontSize * unit;
    s.bold = bold;
    s.color = color;
    int a = static_cast<int>(alignment);
    s.align = static_cast<TextAlign>(a % 3);
    s.valign = static_cast<TextVAlign>(a / 3);
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.shadowColor = shadowColor;
    s.shadowOffset = glm::vec2(shadowOffset.x, -shadowOffset.y) * unit;
    return s;
}

void Text::Draw(Renderer& r, const Rect& box, float unit, glm::vec4 tint) {
    if (text.empty()) return;
    TextStyle s = StyleAt(unit);
    s.color *= tint;
    s.shadowColor.a *= tint.a;
    r.DrawText(text, box, s);
}

}  // namespace rs
