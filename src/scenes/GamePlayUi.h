#pragma once
// UI building blocks of the GamePlay scene's own screens (the fill panel, the fuel panel, the
// delivery bar, the reticle), in the station HUD's look.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/Game.h"
#include "platform/render/IconGenerator.h"

namespace rs {
class Button;
class FillImage;
class Image;
class Slider;
class Text;
class Texture;
}  // namespace rs

class GamePlayUi {
public:
    static const glm::vec4 kPanel, kButton, kClose, kWhite, kGold;

    // An element pinned at `anchor` of its parent (anchors and pivot there).
    static GameObject* Element(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                               glm::vec2 size);
    static rs::Image* Panel(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size, glm::vec4 colour, float corner = 16.0f);
    static rs::Text* Label(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size, const std::string& text, float fontSize);
    static rs::Button* Button(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, const std::string& caption, glm::vec4 colour);
    static rs::FillImage* Bar(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, glm::vec4 colour);
    static rs::Slider* ProgressSlider(const std::string& name, GameObject* parent, glm::vec2 anchor,
                                      glm::vec2 position, glm::vec2 size, float maxValue);
    static std::shared_ptr<rs::Texture> Icon(rs::Icon icon);
};
