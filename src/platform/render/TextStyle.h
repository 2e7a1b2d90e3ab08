#pragma once
// How a run of text is drawn: size in pixels of the space it is drawn in, weight, colour,
// alignment in its box, wrapping and an optional drop shadow for legibility over busy scenes.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace rs {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 32.0f;
    bool bold = false;
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;
    glm::vec4 shadowColor{0.0f};  // alpha 0 = no shadow
    glm::vec2 shadowOffset{0.0f, 2.0f};
};

}  // namespace rs
