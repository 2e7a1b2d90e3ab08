/*
 * Assembles game objects, rects and graphics into ready-made UI elements. CreateElement makes and
 * places the object for the pinned builders, CreatePanel adds a coloured Image to it, and the
 * button, bar, slider and scroll grid build on those with further components and children. Each
 * builder returns the part the caller is likely to adjust next; from a component, gameObject()
 * leads back to its object. No state is kept between calls.
 */
#include "platform/ui/UiBuilders.h"

#include <algorithm>

#include "platform/render/Texture.h"

namespace rs::ui {

Canvas* CreateCanvas(const std::string& name, GameObject* parent, int sortingOrder) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->Stretch();
    auto* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

GameObject* CreateElement(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchor(anchor);
    // With the pivot equal to the anchor, anchor {1, 1} and position {-10, -10} put the element's
    // top-right corner 10 units inside the parent's.
    rt->pivot = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
}

GameObject* CreateStretched(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

RectTransform* Place(GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    RectTransform* rt = object.GetComponent<RectTransform>();
    // An existing rect is reused, so an element can be placed again later without gaining a second
    // one.
    if (!rt) rt = object.AddComponent<RectTransform>();
    rt->SetAnchor(anchor);
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return rt;
}

RectTransform* Stretch(GameObject& object) {
    RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) rt = object.AddComponent<RectTransform>();
    rt->Stretch();
    return rt;
}

Image* AddImage(GameObject& object, glm::vec4 colour, float cornerRadius) {
    auto* image = object.AddComponent<Image>();
    image->color = colour;
    image->cornerRadius = cornerRadius;
    return image;
}

Image* CreateImage(const std::string& name, GameObject* parent, glm::vec4 colour, float cornerRadius) {
    GameObject* o = GameObject::Create(name, parent);
    // Stays at the defaults, 100 by 100 at the parent's centre, until the caller sets it.
    o->AddComponent<RectTransform>();
    return AddImage(*o, colour, cornerRadius);
}

Image* CreatePanel(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                   glm::vec4 colour, float cornerRadius) {
    return AddImage(*CreateElement(name, parent, anchor, position, size), colour, cornerRadius);
}

Image* CreateIcon(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, float size,
                  std::shared_ptr<Texture> sprite) {
    auto* image = CreateElement(name, parent, anchor, position, {size, size})->AddComponent<Image>();
    image->sprite = std::move(sprite);
    // The rect is square, so a sprite of another shape is fitted inside it rather than distorted.
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

Text* CreateLabel(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                  const std::string& text, float fontSize, TextAnchor alignment) {
    auto* t = CreateElement(name, parent, anchor, position, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = alignment;
    return t;
}

Button* CreateButton(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                     const std::string& label, glm::vec4 colour) {
    // The corner radius is a quarter of the shorter side: a 200 by 60 button gets 15.
    Image* bg = CreatePanel(name, parent, anchor, position, size, colour, std::min(size.x, size.y) * 0.25f);
    GameObject& o = bg->gameObject();
    auto* button = o.AddComponent<Button>();
    Text* t = CreateLabel("Text", &o, {0.5f, 0.5f}, {0, 0}, size, label, size.y * 0.42f);
    // Replaces the fixed size given just above, so the label keeps covering the button if that is
    // resized later.
    t->GetComponent<RectTransform>()->Stretch();
    t->bold = true;
    t->wrap = false;
    return button;
}

FillImage* CreateFillBar(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size, glm::vec4 background, glm::vec4 fill, float amount) {
    // Half the height makes the ends semicircular. The fill takes the same radius so that its ends
    // follow the background's.
    float radius = size.y * 0.5f;
    Image* bg = CreatePanel(name, parent, anchor, position, size, background, radius);
    GameObject* f = CreateStretched("Fill", &bg->gameObject());
    auto* img = f->AddComponent<FillImage>();
    img->color = fill;
    img->cornerRadius = radius;
    img->fillAmount = amount;
    img->raycastTarget = false;
    return img;
}

Slider* CreateSlider(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                     glm::vec4 fill) {
    GameObject& o = *CreateElement(name, parent, anchor, position, size);
    // An invisible full-size target so the whole strip catches the finger, not just the track.
    auto* hitArea = o.AddComponent<Image>();
    hitArea->color = glm::vec4(0.0f);
    auto* slider = o.AddComponent<Slider>();
    float track = size.y * 0.35f;
    // The zero width is completed by the anchors set next, since a rect's size is its anchors'
    // span plus sizeDelta. A slider 40 high gets a track 14 high.
    Image* back = CreatePanel("Background", &o, {0.5f, 0.5f}, {0, 0}, {0, track}, {0.12f, 0.14f, 0.18f, 0.55f}, track * 0.5f);
    // CreatePanel pins both anchors to one point; spreading them in x makes the track as wide as
    // the slider, while y stays on the centre line.
    back->GetComponent<RectTransform>()->anchorMin = {0.0f, 0.5f};
    back->GetComponent<RectTransform>()->anchorMax = {1.0f, 0.5f};
    back->raycastTarget = false;
    // Covers the same band as the track, so the fill's anchors are fractions of the track's width.
    RectTransform* area = CreateElement("Fill Area", &o, {0.5f, 0.5f}, {0, 0}, {0, track})->GetComponent<RectTransform>();
    area->anchorMin = {0.0f, 0.5f};
    area->anchorMax = {1.0f, 0.5f};
    Image* f = CreatePanel("Fill", &area->gameObject(), {0.0f, 0.5f}, {0, 0}, {0, 0}, fill, track * 0.5f);
    RectTransform* frt = f->GetComponent<RectTransform>();
    // With zero sizeDelta the fill is exactly its anchors' span: the full height of the area, and
    // a width set by anchorMax.x. The 0.5 is only a starting value, which UpdateVisuals replaces
    // below.
    frt->anchorMin = {0.0f, 0.0f};
    frt->anchorMax = {0.5f, 1.0f};
    frt->pivot = {0.0f, 0.5f};
    f->raycastTarget = false;
    // A square with a radius of half its side is a circle. Its centre pivot sits on the value's
    // position, so at either end half the handle reaches past the slider: 20 units when the slider
    // is 40 high.
    Image* handle = CreatePanel("Handle", &o, {0.5f, 0.5f}, {0, 0}, {size.y, size.y}, glm::vec4(1.0f), size.y * 0.5f);
    handle->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    handle->raycastTarget = false;
    slider->fillRect = frt;
    slider->handleRect = handle->GetComponent<RectTransform>();
    // Must follow the two assignments above, because UpdateVisuals skips a rect that is not set.
    // At the initial value 0 the fill has no width and the handle sits at the left edge. A caller
    // that later writes minValue or maxValue directly has to call it again, or set a value, to
    // move them.
    slider->UpdateVisuals();
    return slider;
}

ScrollGrid* CreateScrollGrid(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size, glm::vec2 cellSize) {
    Image* viewport = CreatePanel(name, parent, anchor, position, size, {0.0f, 0.0f, 0.0f, 0.25f}, 24.0f);
    GameObject& o = viewport->gameObject();
    auto* grid = o.AddComponent<ScrollGrid>();
    grid->cellSize = cellSize;
    GameObject* content = GameObject::Create("Content", &o);
    // Needs no placement here, since ScrollGrid::Arrange overwrites its anchors, pivot, size and
    // position. Cells are to be added as children of this object.
    grid->content = content->AddComponent<RectTransform>();
    return grid;
}

}  // namespace rs::ui
