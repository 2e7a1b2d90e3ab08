#pragma once
// The one set of UI builders. Every builder takes its arguments in one order: the element's
// name, its parent, then (when it places the element) the anchor (0..1 of the parent, y up;
// the pivot sits there too), the position from the anchor and the size in canvas units, then
// what it shows. Builders without a placement leave the rect to `Place` or `Stretch`.
// Looks (palettes, fonts, bevels) belong to the game's own composites built on these.
#include <memory>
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

class Texture;

namespace ui {

// A screen canvas covering its parent (or the window, for a root).
Canvas* CreateCanvas(const std::string& name, GameObject* parent = nullptr, int sortingOrder = 0);
// An empty element pinned at `anchor` of its parent.
GameObject* CreateElement(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size);
// An empty element covering its parent.
GameObject* CreateStretched(const std::string& name, GameObject* parent);

// Pins an element's rect (adding one if it has none) at `anchor`, its own `pivot` there.
RectTransform* Place(GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                     glm::vec2 pivot = {0.5f, 0.5f});
// Makes an element's rect (adding one if it has none) cover its parent.
RectTransform* Stretch(GameObject& object);

// A flat or rounded colour on an element that already exists.
Image* AddImage(GameObject& object, glm::vec4 colour, float cornerRadius = 0.0f);
// A coloured element whose rect the caller places or stretches.
Image* CreateImage(const std::string& name, GameObject* parent, glm::vec4 colour, float cornerRadius = 0.0f);
Image* CreatePanel(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                   glm::vec4 colour, float cornerRadius = 0.0f);
// A square picture that keeps its aspect and lets presses through.
Image* CreateIcon(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, float size,
                  std::shared_ptr<Texture> sprite);
Text* CreateLabel(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                  const std::string& text, float fontSize, TextAnchor alignment = TextAnchor::MiddleCenter);
// A rounded panel with a Button and a bold centred label child named "Text".
Button* CreateButton(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                     const std::string& label, glm::vec4 colour);
// A background panel with a FillImage child named "Fill" covering it.
FillImage* CreateFillBar(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size, glm::vec4 background, glm::vec4 fill, float amount);
// Track, fill ("Fill Area/Fill") and a round handle ("Handle"), wired to the Slider.
Slider* CreateSlider(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                     glm::vec4 fill);
// A clipped viewport with a ScrollGrid whose content child is named "Content".
ScrollGrid* CreateScrollGrid(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size, glm::vec2 cellSize);

}  // namespace ui
}  // namespace rs
