#pragma once
// A label: DejaVu Sans (or Bold) at a size in canvas units, aligned in its rectangle,
// wrapped at its width unless told not to.
#include <string>

#include "platform/render/TextStyle.h"
#include "platform/ui/Graphic.h"

namespace rs {

class FontCache;
struct Rect;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 36.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.0f;
    glm::vec4 shadowColor{0.0f};  // alpha 0 = none
    glm::vec2 shadowOffset{0.0f, -2.0f};  // canvas units, y up
    // Unwrapped text wider than its box is drawn smaller until it fits (never larger).
    bool shrinkToFit = false;

    TextStyle StyleAt(float unit) const;
    // The style it is drawn in inside `box` (pixels), after any shrinking to fit.
    TextStyle FittedStyle(FontCache& fonts, const Rect& box, float unit) const;
    // Where its lines land inside `box`, in the same pixels: what a reader sees of it.
    Rect InkBox(FontCache& fonts, const Rect& box, float unit) const;
    void Draw(Renderer& r, const Rect& box, float unit, glm::vec4 tint) override;

private:
    // The last size fitted, and what it was fitted for: a label is measured again only when
    // its text, width, scale or font changes, not every frame it is drawn.
    struct Fitted {
        std::string text;
        float boxWidth = -1.0f, size = 0.0f, lineSpacing = 0.0f, fittedSize = 0.0f;
        bool bold = false;
    };
    mutable Fitted fitted_;
};

}  // namespace rs
