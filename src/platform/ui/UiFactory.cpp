/*
 * Builds UI elements through static methods that keep no state. CreateRect makes and places an
 * object, CreatePanel and CreateText put a graphic on it, and the larger builders combine these
 * with more components and children. Only a canvas can be made without a parent; the others take
 * theirs by reference, so it has to exist first. Unlike the rs::ui builders, the text and button
 * methods take their text before the placement.
 */
#include "platform/ui/UiFactory.h"

namespace rs {

Canvas* UiFactory::CreateCanvas(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->Stretch();
    // sortingOrder is left at the Canvas default; a caller that stacks canvases sets it on the
    // result.
    return o->AddComponent<Canvas>();
}

RectTransform* UiFactory::CreateRect(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 position,
                                     glm::vec2 size) {
    GameObject* o = GameObject::Create(name, &parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchor(anchor);
    // The pivot follows the anchor, so position is the gap between matching points of parent and
    // element: anchor {0, 0} with {20, 20} insets the bottom-left corner by 20 each way.
    rt->pivot = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

Image* UiFactory::CreatePanel(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, glm::vec4 colour, float cornerRadius) {
    auto* img = CreateRect(name, parent, anchor, position, size)->gameObject().AddComponent<Image>();
    img->color = colour;
    img->cornerRadius = cornerRadius;
    return img;
}

Text* UiFactory::CreateText(const std::string& name, GameObject& parent, const std::string& text, float fontSize,
                            glm::vec2 anchor, glm::vec2 position, glm::vec2 size, TextAnchor alignment) {
    auto* t = CreateRect(name, parent, anchor, position, size)->gameObject().AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = alignment;
    return t;
}

Button* UiFactory::CreateButton(const std::string& name, GameObject& parent, const std::string& label, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size, glm::vec4 colour) {
    // Taking the shorter side keeps the rounding in proportion on tall buttons as well as wide
    // ones: 80 by 200 gets 20.
    Image* bg = CreatePanel(name, parent, anchor, position, size, colour, std::min(size.x, size.y) * 0.25f);
    GameObject& o = bg->gameObject();
    auto* button = o.AddComponent<Button>();
    // The font size follows the height, so a button 50 high has a label of size 21.
    Text* t = CreateText("Text", o, label, size.y * 0.42f, {0.5f, 0.5f}, {0, 0}, size);
    t->GetComponent<RectTransform>()->Stretch();
    t->bold = true;
    // Keeps the label on one line whatever its length; shrinkToFit is left off, so a caller
    // expecting long labels can turn it on.
    t->wrap = false;
    return button;
}

FillImage* UiFactory::CreateFillBar(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 position,
                                    glm::vec2 size, glm::vec4 background, glm::vec4 fill, float amount) {
    float radius = size.y * 0.5f;
    Image* bg = CreatePanel(name, parent, anchor, position, size, background, radius);
    GameObject* f = GameObject::Create("Fill", &bg->gameObject());
    // Covers the whole background whatever the amount; the filled share is held in fillAmount, not
    // in the rect.
    f->AddComponent<RectTransform>()->Stretch();
    auto* img = f->AddComponent<FillImage>();
    img->color = fill;
    img->cornerRadius = radius;
    img->fillAmount = amount;
    img->raycastTarget = false;
    // This is the child's component, so the caller can change fillAmount directly; the background
    // is its object's parent.
    return img;
}

Slider* UiFactory::CreateSlider(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 position,
                                glm::vec2 size, glm::vec4 fill) {
    RectTransform* root = CreateRect(name, parent, anchor, position, size);
    GameObject& o = root->gameObject();
    // An invisible full-size target so the whole strip catches the finger, not just the track.
    auto* hitArea = o.AddComponent<Image>();
    hitArea->color = glm::vec4(0.0f);
    auto* slider = o.AddComponent<Slider>();
    float track = size.y * 0.35f;
    Image* back = CreatePanel("Background", o, {0.5f, 0.5f}, {0, 0}, {0, track}, {0.12f, 0.14f, 0.18f, 0.55f}, track * 0.5f);
    // Opening the anchors to 0..1 in x turns the zero width into the slider's full width, and the
    // track follows any later resizing.
    back->GetComponent<RectTransform>()->anchorMin = {0.0f, 0.5f};
    back->GetComponent<RectTransform>()->anchorMax = {1.0f, 0.5f};
    back->raycastTarget = false;
    // The fill sits in this holder rather than in the slider itself, so its full-height anchors
    // give it the track's height, not the slider's.
    RectTransform* area = CreateRect("Fill Area", o, {0.5f, 0.5f}, {0, 0}, {0, track});
    area->anchorMin = {0.0f, 0.5f};
    area->anchorMax = {1.0f, 0.5f};
    Image* f = CreatePanel("Fill", area->gameObject(), {0.0f, 0.5f}, {0, 0}, {0, 0}, fill, track * 0.5f);
    RectTransform* frt = f->GetComponent<RectTransform>();
    frt->anchorMin = {0.0f, 0.0f};
    frt->anchorMax = {0.5f, 1.0f};
    // Pivot x 0 keeps the fill's left edge fixed as its right anchor moves with the value.
    frt->pivot = {0.0f, 0.5f};
    f->raycastTarget = false;
    // Added after the track and the fill area, as the last child of the slider.
    Image* handle = CreatePanel("Handle", o, {0.5f, 0.5f}, {0, 0}, {size.y, size.y}, glm::vec4(1.0f), size.y * 0.5f);
    handle->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    handle->raycastTarget = false;
    // These references are how the Slider reaches its parts: UpdateVisuals writes only the x
    // anchors, leaving the heights and vertical placement set above.
    slider->fillRect = frt;
    slider->handleRect = handle->GetComponent<RectTransform>();
    slider->UpdateVisuals();
    return slider;
}

ScrollGrid* UiFactory::CreateScrollGrid(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 position,
                                        glm::vec2 size, glm::vec2 cellSize) {
    Image* viewport = CreatePanel(name, parent, anchor, position, size, {0.0f, 0.0f, 0.0f, 0.25f}, 24.0f);
    GameObject& o = viewport->gameObject();
    auto* grid = o.AddComponent<ScrollGrid>();
    grid->cellSize = cellSize;
    GameObject* content = GameObject::Create("Content", &o);
    // The default rect is enough, because Arrange sets the content's width from the viewport and
    // its height from the number of rows.
    grid->content = content->AddComponent<RectTransform>();
    return grid;
}

}  // namespace rs
