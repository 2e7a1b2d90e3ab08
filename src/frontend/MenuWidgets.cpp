#include "frontend/MenuWidgets.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

glm::vec4 Darker(glm::vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

GameObject* MenuWidgets::Canvas(const std::string& name, int sortingOrder) {
    GameObject* root = GameObject::Create(name);
    auto* canvas = root->AddComponent<rs::Canvas>();
    canvas->referenceResolution = {1920.0f, 1080.0f};
    canvas->matchWidthOrHeight = 1.0f;
    canvas->sortingOrder = sortingOrder;
    return root;
}

rs::RectTransform& MenuWidgets::Place(GameObject& object, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                                      glm::vec2 pivot) {
    rs::RectTransform* rt = object.GetComponent<rs::RectTransform>();
    if (!rt) rt = object.AddComponent<rs::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return *rt;
}

rs::RectTransform& MenuWidgets::Stretch(GameObject& object) {
    rs::RectTransform* rt = object.GetComponent<rs::RectTransform>();
    if (!rt) rt = object.AddComponent<rs::RectTransform>();
    rt->Stretch();
    return *rt;
}

rs::Image& MenuWidgets::Box(const std::string& name, GameObject& parent, glm::vec4 colour, float corner) {
    GameObject* o = GameObject::Create(name, &parent);
    o->AddComponent<rs::RectTransform>();
    auto* image = o->AddComponent<rs::Image>();
    image->color = colour;
    image->cornerRadius = corner;
    return *image;
}

GameObject& MenuWidgets::Veil(GameObject& parent, float alpha) {
    rs::Image& veil = Box("Veil", parent, {0.02f, 0.03f, 0.08f, alpha});
    Stretch(veil.gameObject());
    return veil.gameObject();
}

GameObject& MenuWidgets::Card(const std::string& name, GameObject& parent, glm::vec2 size, const std::string& title) {
    // The rim is the card's own image; the body sits inside it, inset by a few units.
    rs::Image& rim = Box(name, parent, Palette::CardEdge, 46.0f);
    Place(rim.gameObject(), {0.5f, 0.5f}, size);
    rs::Image& body = Box("Body", rim.gameObject(), {0.11f, 0.14f, 0.26f, 1.0f}, 42.0f);
    Stretch(body.gameObject()).SetOffsets({6, 6}, {-6, -6});
    rs::Image& header = Box("Header", rim.gameObject(), Palette::Orange, 42.0f);
    Place(header.gameObject(), {0.5f, 1.0f}, {size.x - 12.0f, 130.0f}, {0, -6}, {0.5f, 1.0f});
    rs::Image& seam = Box("Seam", header.gameObject(), Palette::Orange);
    Place(seam.gameObject(), {0.5f, 0.0f}, {size.x - 12.0f, 44.0f}, {0, 0}, {0.5f, 0.0f});
    rs::Text& caption = Label("Title", header.gameObject(), title, 64.0f, Palette::Cream, true);
    caption.shadowColor = {0.45f, 0.18f, 0.0f, 0.8f};
    caption.shadowOffset = {0.0f, -4.0f};
    return rim.gameObject();
}

rs::Text& MenuWidgets::Label(const std::string& name, GameObject& parent, const std::string& text, float size,
                             glm::vec4 colour, bool bold) {
    GameObject* o = GameObject::Create(name, &parent);
    Stretch(*o);
    auto* label = o->AddComponent<rs::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = colour;
    label->bold = bold;
    label->alignment = rs::TextAnchor::MiddleCenter;
    return *label;
}

rs::Button& MenuWidgets::BigButton(const std::string& name, GameObject& parent, const std::string& caption,
                                   glm::vec4 colour, float fontSize, std::function<void()> onClick) {
    rs::Image& face = Box(name, parent, colour, 30.0f);
    GameObject& o = face.gameObject();
    // The lip along the bottom edge makes it read as something to press.
    rs::Image& lip = Box("Bevel", o, Darker(colour, 0.72f), 30.0f);
    rs::RectTransform& lipRect = Stretch(lip.gameObject());
    lipRect.anchorMax = {1.0f, 0.0f};
    lipRect.sizeDelta = {0.0f, 60.0f};
    lipRect.pivot = {0.5f, 0.0f};
    lip.raycastTarget = false;
    rs::Image& top = Box("Face", o, colour, 30.0f);
    Stretch(top.gameObject()).SetOffsets({0, 10}, {0, 0});
    top.raycastTarget = false;
    rs::Image& shine = Box("Shine", o, {1.0f, 1.0f, 1.0f, 0.12f}, 26.0f);
    rs::RectTransform& shineRect = Stretch(shine.gameObject());
    shineRect.anchorMin = {0.0f, 0.55f};
    shineRect.SetOffsets({8, 0}, {-8, -6});
    shine.raycastTarget = false;

    rs::Image& focus = Box("Focus", o, {1.0f, 0.92f, 0.45f, 0.42f}, 34.0f);
    Stretch(focus.gameObject()).SetOffsets({-8, -8}, {8, 8});
    focus.raycastTarget = false;
    focus.gameObject().SetActive(false);

    rs::Text& label = Label("Label", o, caption, fontSize, Palette::Cream, true);
    Stretch(label.gameObject()).SetOffsets({12, 14}, {-12, 0});
    label.shadowColor = {0.0f, 0.0f, 0.0f, 0.45f};
    label.shadowOffset = {0.0f, -3.0f};
    label.wrap = false;

    auto* button = o.AddComponent<rs::Button>();
    if (onClick) button->onClick.push_back(std::move(onClick));
    return *button;
}

rs::Button& MenuWidgets::SwitchHalf(const std::string& name, GameObject& parent, const std::string& caption,
                                    const std::string& lamp, glm::vec4 lampColour, bool lit, std::function<void()> onClick) {
    rs::Image& face = Box(name, parent, {0.07f, 0.09f, 0.17f, 1.0f}, 26.0f);
    GameObject& o = face.gameObject();
    rs::Image& light = Box(lamp, o, lampColour, 22.0f);
    Stretch(light.gameObject()).SetOffsets({7, 7}, {-7, -7});
    light.raycastTarget = false;
    light.gameObject().SetActive(lit);
    rs::Image& focus = Box("Focus", o, {1.0f, 0.92f, 0.45f, 0.42f}, 30.0f);
    Stretch(focus.gameObject()).SetOffsets({-8, -8}, {8, 8});
    focus.raycastTarget = false;
    focus.gameObject().SetActive(false);
    rs::Text& label = Label("Label", o, caption, 44.0f, Palette::Cream, true);
    label.shadowColor = {0.0f, 0.0f, 0.0f, 0.45f};
    label.shadowOffset = {0.0f, -3.0f};
    label.wrap = false;
    auto* button = o.AddComponent<rs::Button>();
    if (onClick) button->onClick.push_back(std::move(onClick));
    return *button;
}

rs::FillImage& MenuWidgets::LoadingBar(GameObject& parent, glm::vec2 size, glm::vec2 position) {
    rs::Image& track = Box("LoadingTrack", parent, {0.04f, 0.05f, 0.10f, 0.85f}, size.y * 0.5f);
    Place(track.gameObject(), {0.5f, 0.0f}, size, position);
    GameObject* fillObject = GameObject::Create("LoadingLine", &track.gameObject());
    Stretch(*fillObject).SetOffsets({6, 6}, {-6, -6});
    auto* fill = fillObject->AddComponent<rs::FillImage>();
    fill->color = Palette::Orange;
    fill->cornerRadius = size.y * 0.5f - 6.0f;
    fill->fillMethod = rs::FillMethod::Horizontal;
    fill->fillOrigin = rs::FillOrigin::Left;
    fill->fillAmount = 0.0f;
    return *fill;
}

GameObject& MenuWidgets::Title(GameObject& parent, const std::string& title, const std::string& tagline, float size) {
    // Lettering on top, an orange rule under it, the tagline at the bottom; the block is
    // 1.6 times the letter size tall.
    GameObject* block = GameObject::Create("Title", &parent);
    block->AddComponent<rs::RectTransform>();
    rs::Text& name = Label("GameName", *block, title, size, Palette::Cream, true);
    Place(name.gameObject(), {0.5f, 1.0f}, {size * 6.0f, size * 1.1f}, {0, 0}, {0.5f, 1.0f});
    name.shadowColor = {0.55f, 0.22f, 0.02f, 0.95f};
    name.shadowOffset = {0.0f, -size * 0.06f};
    name.wrap = false;
    rs::Image& rule = Box("Rule", *block, Palette::Orange, size * 0.03f);
    Place(rule.gameObject(), {0.5f, 1.0f}, {size * 3.4f, size * 0.06f}, {0, -size * 1.12f}, {0.5f, 1.0f});
    rule.raycastTarget = false;
    rs::Text& tag = Label("Tagline", *block, tagline, size * 0.25f, Palette::Gold, true);
    Place(tag.gameObject(), {0.5f, 1.0f}, {size * 6.0f, size * 0.36f}, {0, -size * 1.22f}, {0.5f, 1.0f});
    tag.shadowColor = {0.0f, 0.0f, 0.0f, 0.6f};
    tag.shadowOffset = {0.0f, -3.0f};
    tag.wrap = false;
    return *block;
}

GameObject& MenuWidgets::Fade(const std::string& name, GameObject& parent, glm::vec4 colour, float height, bool fromBottom) {
    // No gradient primitive: stacked strips, densest at the edge, fade the colour out.
    GameObject* fade = GameObject::Create(name, &parent);
    rs::RectTransform& rt = Stretch(*fade);
    rt.anchorMin = {0.0f, fromBottom ? 0.0f : 1.0f};
    rt.anchorMax = {1.0f, fromBottom ? 0.0f : 1.0f};
    rt.pivot = {0.5f, fromBottom ? 0.0f : 1.0f};
    rt.sizeDelta = {0.0f, height};
    constexpr int kStrips = 40;
    for (int i = 0; i < kStrips; ++i) {
        const float t = static_cast<float>(i + 1) / kStrips;  // share of the height from the edge
        rs::Image& strip = Box("Strip", *fade, {colour.r, colour.g, colour.b, colour.a / kStrips * 1.6f});
        rs::RectTransform& srt = Stretch(strip.gameObject());
        srt.anchorMin = {0.0f, fromBottom ? 0.0f : 1.0f - t};
        srt.anchorMax = {1.0f, fromBottom ? t : 1.0f};
        strip.raycastTarget = false;
    }
    return *fade;
}
