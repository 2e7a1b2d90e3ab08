/*
 * Each builder here except Icon starts from Element, which creates the object and pins its
 * rectangle, then adds the drawing or input components on top. They return the component a caller
 * goes on to adjust, such as the fill or the slider, not the object that holds it. Nothing is kept
 * between calls, so whoever builds a screen holds the returned pointers.
 */
#include "scenes/GamePlayUi.h"

#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

const glm::vec4 GamePlayUi::kPanel{0.08f, 0.10f, 0.14f, 0.92f};
const glm::vec4 GamePlayUi::kButton{0.16f, 0.52f, 0.86f, 1.0f};
const glm::vec4 GamePlayUi::kClose{0.80f, 0.22f, 0.20f, 1.0f};
const glm::vec4 GamePlayUi::kWhite{1.0f};
const glm::vec4 GamePlayUi::kGold{1.0f, 0.84f, 0.25f, 1.0f};

GameObject* GamePlayUi::Element(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                                glm::vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rect = o->AddComponent<rs::RectTransform>();
    // With both anchors and the pivot on one point, the position is an offset from that point and
    // sizeDelta is the plain size. Anchor {1, 1} with position {-20, -20} keeps the top right
    // corner 20 units in from the parent's.
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return o;
}

rs::Image* GamePlayUi::Panel(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size, glm::vec4 colour, float corner) {
    auto* image = Element(name, parent, anchor, position, size)->AddComponent<rs::Image>();
    image->color = colour;
    image->cornerRadius = corner;
    return image;
}

rs::Text* GamePlayUi::Label(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size, const std::string& text, float fontSize) {
    auto* label = Element(name, parent, anchor, position, size)->AddComponent<rs::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = kWhite;
    label->shadowColor = {0.0f, 0.0f, 0.0f, 0.6f};
    return label;
}

rs::Button* GamePlayUi::Button(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                               glm::vec2 size, const std::string& caption, glm::vec4 colour) {
    GameObject* o = Element(name, parent, anchor, position, size);
    auto* image = o->AddComponent<rs::Image>();
    image->color = colour;
    image->cornerRadius = 12.0f;
    auto* button = o->AddComponent<rs::Button>();
    // The caption's box is the button's own size, centred on it. An empty caption adds no child at
    // all.
    if (!caption.empty()) Label("Caption", o, {0.5f, 0.5f}, {0.0f, 0.0f}, size, caption, 32.0f)->bold = true;
    return button;
}

rs::FillImage* GamePlayUi::Bar(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                               glm::vec2 size, glm::vec4 colour) {
    // The backing is a sibling with the same rectangle, created before the fill so that it lies
    // beneath. Only the fill is returned, so moving or hiding the bar later must deal with both
    // objects.
    Panel(name + "Back", parent, anchor, position, size, {0.0f, 0.0f, 0.0f, 0.5f}, 8.0f);
    auto* fill = Element(name, parent, anchor, position, size)->AddComponent<rs::FillImage>();
    fill->color = colour;
    fill->fillMethod = rs::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    return fill;
}

rs::Slider* GamePlayUi::ProgressSlider(const std::string& name, GameObject* parent, glm::vec2 anchor,
                                       glm::vec2 position, glm::vec2 size, float maxValue) {
    GameObject* o = Element(name, parent, anchor, position, size);
    o->AddComponent<rs::Image>()->color = {0.0f, 0.0f, 0.0f, 0.5f};
    auto* slider = o->AddComponent<rs::Slider>();
    slider->minValue = 0.0f;
    slider->maxValue = maxValue;
    // The bar only shows progress, so the player must not be able to drag it.
    slider->interactable = false;
    GameObject* fill = GameObject::Create("Fill", o);
    auto* rect = fill->AddComponent<rs::RectTransform>();
    rect->Stretch();
    fill->AddComponent<rs::Image>()->color = kGold;
    slider->fillRect = rect;
    // The value comes last, once the range and the fill rectangle are in place, and raises no
    // change callback while the screen is still being built.
    slider->SetValueWithoutNotify(0.0f);
    return slider;
}

std::shared_ptr<rs::Texture> GamePlayUi::Icon(rs::Icon icon) {
    // Each call paints the icon again at 96 pixels and makes a new texture, so keep the result
    // instead of asking for it repeatedly.
    return rs::Texture::Create(rs::IconGenerator::Make(icon, 96));
}
