#pragma once
// The station HUD's look (the counters, panels, dialogs, the fuel gauge, the tutorial's
// hints), built on the platform's UI builders and taking their argument order.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/Game.h"
#include "scenes/IconGenerator.h"
#include "platform/ui/UiBuilders.h"

namespace rs {
class Texture;
}  // namespace rs

class HudWidgets {
public:
    static const glm::vec4 kPanel, kCard, kBar, kButton, kClose, kWhite, kGold;

    // White text with a soft drop shadow.
    static rs::Text* Label(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size, const std::string& text, float fontSize,
                           rs::TextAnchor alignment = rs::TextAnchor::MiddleCenter);
    // A rounded button with a bold "Caption" (none when `caption` is empty).
    static rs::Button* Button(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, const std::string& caption, glm::vec4 colour, float captionSize = 32.0f);
    // A horizontal fill named `name` over a dark backing named `name` + "Back".
    static rs::FillImage* Bar(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, glm::vec4 colour);
    // A read-only slider whose gold "Fill" grows to `maxValue`.
    static rs::Slider* ProgressSlider(const std::string& name, GameObject* parent, glm::vec2 anchor,
                                      glm::vec2 position, glm::vec2 size, float maxValue);
    static std::shared_ptr<rs::Texture> IconTexture(Icon icon);
};
