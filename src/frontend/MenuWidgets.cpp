/*
 * Assembles menu widgets from plain images and text, with creation order as draw order: later
 * children cover earlier ones. Buttons and switch halves make their focus ring first, then their
 * face layers, and finish in CaptionAndPress, which adds the caption and the press handler. Their
 * overlay images give up raycasts so that presses land on the root image. Child names matter,
 * since MenuNavigator looks up "Focus" and SwitchRow looks up the lamps by name.
 */
#include "frontend/MenuWidgets.h"

#include "frontend/FrontendTexts.h"
#include "frontend/MenuNavigator.h"
#include "platform/ads/ui/AvoidAds.h"
#include "platform/ui/UiBuilders.h"

namespace {

// Scales the colour channels and leaves alpha alone: at 0.72 a red of 1.0 becomes 0.72 with the
// same opacity.
glm::vec4 Darker(glm::vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Every pressable widget ends the same way: its bold shadowed caption ("Label"), inset from the
// face's edges and made last so it draws over the face, then the button itself.
rs::Button* CaptionAndPress(GameObject& o, const std::string& caption, float fontSize, glm::vec2 insetMin,
                            glm::vec2 insetMax, std::function<void()> onClick) {
    rs::Text* label = MenuWidgets::Label("Label", &o, caption, fontSize, MenuWidgets::Palette::Cream, true);
    ui::Stretch(label->gameObject())->SetOffsets(insetMin, insetMax);
    label->shadowColor = {0.0f, 0.0f, 0.0f, 0.45f};
    label->shadowOffset = {0.0f, -3.0f};
    label->wrap = false;
    label->shrinkToFit = true;
    auto* button = o.AddComponent<rs::Button>();
    // An empty callback is not added, so a press never tries to call it.
    if (onClick) button->onClick.push_back(std::move(onClick));
    return button;
}

}  // namespace

GameObject* MenuWidgets::Veil(GameObject* parent, float alpha) {
    rs::Image* veil = ui::CreateImage("Veil", parent, {0.02f, 0.03f, 0.08f, alpha});
    ui::Stretch(veil->gameObject());
    return &veil->gameObject();
}

GameObject* MenuWidgets::Card(const std::string& name, GameObject* parent, glm::vec2 size, const std::string& title) {
    // The rim is the card's own image; the body sits inside it, inset by a few units.
    GameObject* rim = &ui::CreateImage(name, parent, Palette::CardEdge, 46.0f)->gameObject();
    // This size becomes the rim's sizeDelta, which SettingRow reads as the card's width; a card
    // that holds rows therefore needs a fixed size, not stretched anchors.
    ui::Place(*rim, {0.5f, 0.5f}, {0, 0}, size);
    rs::Image* body = ui::CreateImage("Body", rim, {0.11f, 0.14f, 0.26f, 1.0f}, 42.0f);
    ui::Stretch(body->gameObject())->SetOffsets({6, 6}, {-6, -6});
    GameObject* header = &ui::CreateImage("Header", rim, Palette::Orange, 42.0f)->gameObject();
    // Hangs from the rim's top edge, 6 down and 12 narrower, to line up with the body's inset.
    ui::Place(*header, {0.5f, 1.0f}, {0, -6}, {size.x - 12.0f, 130.0f}, {0.5f, 1.0f});
    // The header's lower corners are rounded by 42; this square strip, 44 tall, fills them so the
    // header meets the body in a straight line.
    rs::Image* seam = ui::CreateImage("Seam", header, Palette::Orange);
    ui::Place(seam->gameObject(), {0.5f, 0.0f}, {0, 0}, {size.x - 12.0f, 44.0f}, {0.5f, 0.0f});
    rs::Text* caption = Label("Title", header, title, 64.0f, Palette::Cream, true);
    caption->shadowColor = {0.45f, 0.18f, 0.0f, 0.8f};
    caption->shadowOffset = {0.0f, -4.0f};
    return rim;
}

rs::Text* MenuWidgets::Label(const std::string& name, GameObject* parent, const std::string& text, float fontSize,
                             glm::vec4 colour, bool bold) {
    GameObject* o = ui::CreateStretched(name, parent);
    auto* label = o->AddComponent<rs::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = colour;
    label->bold = bold;
    label->alignment = rs::TextAnchor::MiddleCenter;
    return label;
}

rs::Button* MenuWidgets::BigButton(const std::string& name, GameObject* parent, const std::string& caption,
                                   glm::vec4 colour, float fontSize, std::function<void()> onClick) {
    GameObject& o = ui::CreateImage(name, parent, colour, 30.0f)->gameObject();
    // Drawn first and larger than the face, the focus shows as a ring around the button.
    FocusRing(o, 30.0f);
    // The lip along the bottom edge makes it read as something to press.
    rs::Image* lip = ui::CreateImage("Bevel", &o, Darker(colour, 0.72f), 30.0f);
    rs::RectTransform* lipRect = ui::Stretch(lip->gameObject());
    // With both vertical anchors on the bottom edge, sizeDelta.y is an absolute height of 60 while
    // the width still follows the button; the pivot at 0 makes the lip grow upward from that edge.
    lipRect->anchorMax = {1.0f, 0.0f};
    lipRect->sizeDelta = {0.0f, 60.0f};
    lipRect->pivot = {0.5f, 0.0f};
    lip->raycastTarget = false;
    rs::Image* top = ui::CreateImage("Face", &o, colour, 30.0f);
    // Raised 10 units, the face leaves that much of the darker lip visible below it.
    ui::Stretch(top->gameObject())->SetOffsets({0, 10}, {0, 0});
    top->raycastTarget = false;
    rs::Image* shine = ui::CreateImage("Shine", &o, {1.0f, 1.0f, 1.0f, 0.12f}, 26.0f);
    rs::RectTransform* shineRect = ui::Stretch(shine->gameObject());
    // Starts 55 percent of the way up, so the highlight covers the upper 45 percent, less the
    // small insets.
    shineRect->anchorMin = {0.0f, 0.55f};
    shineRect->SetOffsets({8, 0}, {-8, -6});
    shine->raycastTarget = false;
    // The bottom inset of 14 against 0 at the top lifts the caption's centre by 7, so it sits with
    // the raised face and not with the whole button.
    return CaptionAndPress(o, caption, fontSize, {12, 14}, {-12, 0}, std::move(onClick));
}

GameObject* MenuWidgets::FocusRing(GameObject& button, float corner) {
    rs::Image* ring = ui::CreateImage("Focus", &button, Palette::Gold, corner + 8.0f);
    // Reaches 9 units past the button on each side, with the corner radius widened by 8 to go with
    // it: 30 becomes 38.
    ui::Stretch(ring->gameObject())->SetOffsets({-9, -9}, {9, 9});
    ring->raycastTarget = false;
    // MenuNavigator::ShowFocus finds this object by its name and activates it for the selected
    // button.
    ring->gameObject().SetActive(false);
    return &ring->gameObject();
}

rs::Button* MenuWidgets::SwitchHalf(const std::string& name, GameObject* parent, const std::string& caption,
                                    const std::string& lamp, glm::vec4 lampColour, bool lit, std::function<void()> onClick) {
    const glm::vec4 dark{0.07f, 0.09f, 0.17f, 1.0f};
    GameObject& o = ui::CreateImage(name, parent, dark, 26.0f)->gameObject();
    FocusRing(o, 26.0f);
    // The ring is a child and so draws over the root image; this cover in the same dark colour
    // hides its middle and leaves just the rim.
    rs::Image* cover = ui::CreateImage("Face", &o, dark, 26.0f);
    ui::Stretch(cover->gameObject());
    cover->raycastTarget = false;
    rs::Image* light = ui::CreateImage(lamp, &o, lampColour, 22.0f);
    // Inset by 7, the lamp keeps a dark border even when lit.
    ui::Stretch(light->gameObject())->SetOffsets({7, 7}, {-7, -7});
    light->raycastTarget = false;
    // Being lit is the lamp object's active state, so a handler flips the switch by activating one
    // lamp and deactivating the other.
    light->gameObject().SetActive(lit);
    return CaptionAndPress(o, caption, 44.0f, {0, 0}, {0, 0}, std::move(onClick));
}

rs::FillImage* MenuWidgets::LoadingBar(GameObject* parent, glm::vec2 position, glm::vec2 size) {
    GameObject* track = &ui::CreateImage("LoadingTrack", parent, {0.04f, 0.05f, 0.10f, 0.85f}, size.y * 0.5f)->gameObject();
    ui::Place(*track, {0.5f, 0.0f}, position, size);
    GameObject* fillObject = GameObject::Create("LoadingLine", track);
    ui::Stretch(*fillObject)->SetOffsets({6, 6}, {-6, -6});
    auto* fill = fillObject->AddComponent<rs::FillImage>();
    fill->color = Palette::Orange;
    // The radius shrinks by the same 6 as the inset, keeping both ends round: a bar 40 high has a
    // track radius of 20 and a fill 28 high with radius 14. Heights of 12 or less leave no room
    // for the fill.
    fill->cornerRadius = size.y * 0.5f - 6.0f;
    fill->fillMethod = rs::FillMethod::Horizontal;
    fill->fillOrigin = rs::FillOrigin::Left;
    // Starts empty; whoever receives the returned fill raises the amount.
    fill->fillAmount = 0.0f;
    return fill;
}

GameObject* MenuWidgets::Title(GameObject* parent, const std::string& title, const std::string& tagline, float size) {
    // Lettering on top, an orange rule under it, the tagline at the bottom; the block is
    // 1.6 times the letter size tall.
    GameObject* block = GameObject::Create("Title", parent);
    // The block gets no size here, so the caller has to place it; its children hang from its top
    // edge at offsets scaled by the letter size.
    block->AddComponent<rs::RectTransform>();
    rs::Text* name = Label("GameName", block, title, size, Palette::Cream, true);
    ui::Place(name->gameObject(), {0.5f, 1.0f}, {0, 0}, {size * 6.0f, size * 1.1f}, {0.5f, 1.0f});
    name->shadowColor = {0.55f, 0.22f, 0.02f, 0.95f};
    name->shadowOffset = {0.0f, -size * 0.06f};
    name->wrap = false;
    rs::Image* rule = ui::CreateImage("Rule", block, Palette::Orange, size * 0.03f);
    // At size 100 the lettering takes 0 to 110 below the top, this rule 112 to 118 and the tagline
    // 122 to 158.
    ui::Place(rule->gameObject(), {0.5f, 1.0f}, {0, -size * 1.12f}, {size * 3.4f, size * 0.06f}, {0.5f, 1.0f});
    rule->raycastTarget = false;
    rs::Text* tag = Label("Tagline", block, tagline, size * 0.25f, Palette::Gold, true);
    ui::Place(tag->gameObject(), {0.5f, 1.0f}, {0, -size * 1.22f}, {size * 6.0f, size * 0.36f}, {0.5f, 1.0f});
    tag->shadowColor = {0.0f, 0.0f, 0.0f, 0.6f};
    tag->shadowOffset = {0.0f, -3.0f};
    tag->wrap = false;
    return block;
}

GameObject* MenuWidgets::Fade(const std::string& name, GameObject* parent, glm::vec4 colour, float height, bool fromBottom) {
    // No gradient primitive: stacked strips, densest at the edge, fade the colour out.
    GameObject* fade = GameObject::Create(name, parent);
    rs::RectTransform* rt = ui::Stretch(*fade);
    // Both vertical anchors share one edge, so the height below is absolute, and the pivot on that
    // edge makes the band grow into the screen.
    rt->anchorMin = {0.0f, fromBottom ? 0.0f : 1.0f};
    rt->anchorMax = {1.0f, fromBottom ? 0.0f : 1.0f};
    rt->pivot = {0.5f, fromBottom ? 0.0f : 1.0f};
    rt->sizeDelta = {0.0f, height};
    // Each strip starts at the edge and reaches one fortieth further than the last, so all 40
    // overlap at the edge and a single one at the far end.
    constexpr int kStrips = 40;
    for (int i = 0; i < kStrips; ++i) {
        const float t = static_cast<float>(i + 1) / kStrips;  // share of the height from the edge
        // For an alpha of 1 each strip gets 0.04; blended over one another, 40 of them reach about
        // 0.80 at the edge and 20 about 0.56 halfway.
        rs::Image* strip = ui::CreateImage("Strip", fade, {colour.r, colour.g, colour.b, colour.a / kStrips * 1.6f});
        rs::RectTransform* srt = ui::Stretch(strip->gameObject());
        srt->anchorMin = {0.0f, fromBottom ? 0.0f : 1.0f - t};
        srt->anchorMax = {1.0f, fromBottom ? t : 1.0f};
        strip->raycastTarget = false;
    }
    return fade;
}

// On a 1200 wide card the row is 1060 wide. With a 460 control the caption stops 500 from the
// right edge, while the control ends 470 from it, which leaves a gap of 30 and 540 for the
// caption.
GameObject* MenuWidgets::SettingRow(GameObject& card, const char* rowName, const std::string& caption, float y,
                                    float fontSize, float controlWidth) {
    GameObject* row = GameObject::Create(rowName, &card);
    // The row spans the card but for its margins.
    const float cardWidth = card.GetComponent<rs::RectTransform>()->sizeDelta.x;
    rs::ui::Place(*row, {0.5f, 0.5f}, {0, y}, {cardWidth - kSettingsCardMargins, 120});
    rs::Text& label = *Label("Caption", row, caption, fontSize, Palette::Cream, true);
    label.alignment = rs::TextAnchor::MiddleLeft;
    label.wrap = false;
    label.shrinkToFit = true;
    // The control sits 10 in from the right edge; a clear gap before it.
    rs::ui::Stretch(label.gameObject())->SetOffsets({20, 0}, {-(controlWidth + 40.0f), 0});
    return row;
}

void MenuWidgets::SwitchRow(GameObject& card, const char* rowName, const std::string& caption, float y,
                            const FrontendTexts& texts, Half on, Half off, MenuNavigator& nav) {
    // The 460 passed here must match the track's width below, or the caption's reserved space no
    // longer fits the control.
    GameObject* row = SettingRow(card, rowName, caption, y, 52.0f, 460.0f);
    rs::Image& track = *rs::ui::CreateImage("Track", row, {0.05f, 0.06f, 0.12f, 1.0f}, 34.0f);
    rs::ui::Place(track.gameObject(), {1.0f, 0.5f}, {-10, 0}, {460, 112}, {1.0f, 0.5f});
    rs::Button& onHalf = *SwitchHalf(on.button, &track.gameObject(), texts.Get("settings.on"), on.lamp, Palette::Green, true, std::move(on.op));
    // Two halves of 218 with 8 at either end fill 452 of the track's 460, leaving 8 between them;
    // 96 in a height of 112 leaves 8 above and below too.
    rs::ui::Place(onHalf.gameObject(), {0.0f, 0.5f}, {8, 0}, {218, 96}, {0.0f, 0.5f});
    rs::Button& offHalf = *SwitchHalf(off.button, &track.gameObject(), texts.Get("settings.off"), off.lamp, Palette::Red, false, std::move(off.op));
    rs::ui::Place(offHalf.gameObject(), {1.0f, 0.5f}, {-8, 0}, {218, 96}, {1.0f, 0.5f});
    *on.field = onHalf.gameObject().FindChild(on.lamp);
    *off.field = offHalf.gameObject().FindChild(off.lamp);
    // On goes in before off, matching left to right: the navigator favours the earlier button in
    // near-ties and steps by list order before layout.
    nav.buttons.push_back(&onHalf);
    nav.buttons.push_back(&offHalf);
}

// Only the lead has no one to follow; each follower points at the lead's component, so that one
// has to exist first. All share one direction.
void MenuWidgets::KeepClearOfAds(GameObject& lead, const std::vector<GameObject*>& followers, bool leftward) {
    const auto away = leftward ? rs::AvoidAds::Away::Left : rs::AvoidAds::Away::Down;
    auto* leader = lead.AddComponent<rs::AvoidAds>();
    leader->away = away;
    for (GameObject* f : followers) {
        auto* follower = f->AddComponent<rs::AvoidAds>();
        follower->away = away;
        follower->follows = leader;
    }
}
