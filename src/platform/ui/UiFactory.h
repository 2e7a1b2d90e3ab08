#pragma once
// Builders for the usual UI pieces, so scenes and tools assemble HUDs in a few lines. Every
// element gets a RectTransform anchored at `anchor` (0..1, y up) with its pivot there too,
// placed at `position` from the anchor, `size` canvas units large.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollGrid.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rs {

class UiFactory {
public:
    static Canvas* CreateCanvas(const std::string& name, GameObject* parent = nullptr);
    static RectTransform* CreateRect(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 position,
                                     glm::vec2 size);
    static Image* CreatePanel(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, glm::vec4 colour, float cornerRadius = 0.0f);
    static Text* CreateText(const std::string& name, GameObject& parent, const std::string& text, float fontSize,
                            glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                            TextAnchor alignment = TextAnchor::MiddleCenter);
    // A rounded panel with a Button and a bold centred label child named "Text".
    static Button* CreateButton(const std::string& name, GameObject& parent, const std::string& label, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size, glm::vec4 colour);
    // A background panel with a FillImage child named "Fill" covering it.
    static FillImage* CreateFillBar(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 position,
                                    glm::vec2 size, glm::vec4 background, glm::vec4 fill, float amount);
    // Track, fill ("Fill Area/Fill") and a round handle ("Handle"), wired to the Slider.
    static Slider* CreateSlider(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 position,
                                glm::vec2 size, glm::vec4 fill);
    // A clipped viewport with a ScrollGrid whose content child is named "Content".
    static ScrollGrid* CreateScrollGrid(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 position,
                                        glm::vec2 size, glm::vec2 cellSize);
};

}  // namespace rs
