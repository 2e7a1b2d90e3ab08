/*
 * Builds a row of three quality buttons and lights the lamp that matches the render module's
 * current quality. BuildRow fills the lamps in button order, so a lamp's index must equal the
 * number of its quality level. A press runs Choose, which hands the level to the render module and
 * then has Refresh read the quality back, so the lamps follow what is in force.
 */
#include "frontend/GraphicsQualitySwitch.h"

#include "frontend/FrontendTexts.h"
#include "frontend/MenuWidgets.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"

void GraphicsQualitySwitch::Choose(int level) {
    // Levels outside the range go to the nearer end: -1 becomes 0 and 5 becomes 2.
    const int clamped = level < 0 ? 0 : (level > 2 ? 2 : level);
    rs::RenderModule::ChooseQuality(Engine::Current(), static_cast<rs::GraphicsQuality>(clamped));
    Refresh();
}

void GraphicsQualitySwitch::Refresh() {
    const int current = static_cast<int>(rs::RenderModule::CurrentQuality(Engine::Current()));
    for (std::size_t i = 0; i < lamps.size(); ++i)
        if (lamps[i]) lamps[i]->SetActive(static_cast<int>(i) == current);
}

std::vector<rs::Button*> GraphicsQualitySwitch::BuildRow(GameObject& card, float y, const FrontendTexts& texts) {
    using Palette = MenuWidgets::Palette;
    GameObject* row = MenuWidgets::SettingRow(card, "GraphicsRow", texts.Get("settings.graphics"), y, 52.0f, 500.0f);
    rs::Image& track = *rs::ui::CreateImage("Track", row, {0.05f, 0.06f, 0.12f, 1.0f}, 34.0f);
    rs::ui::Place(track.gameObject(), {1.0f, 0.5f}, {-10, 0}, {500, 112}, {1.0f, 0.5f});

    auto* chooser = row->AddComponent<GraphicsQualitySwitch>();
    Ref<GraphicsQualitySwitch> self(chooser);
    const char* names[] = {"GraphicsLow", "GraphicsMedium", "GraphicsHigh"};
    const char* captions[] = {"settings.low", "settings.medium", "settings.high"};
    std::vector<rs::Button*> buttons;
    for (int i = 0; i < 3; ++i) {
        rs::Button& b = *MenuWidgets::SwitchHalf(names[i], &track.gameObject(), texts.Get(captions[i]), "Lit", Palette::Blue, false,
                                                 [self, i] { self->Choose(i); });
        // Buttons 158 wide on a step of 162 leave gaps of 4: they start at 8, 170 and 332, and the
        // last ends at 490 within the 500-wide track.
        rs::ui::Place(b.gameObject(), {0.0f, 0.5f}, {8.0f + 162.0f * static_cast<float>(i), 0}, {158, 96}, {0.0f, 0.5f});
        if (rs::Text* caption = b.gameObject().GetComponentInChildren<rs::Text>()) caption->fontSize = 32.0f;
        chooser->lamps.emplace_back(b.gameObject().FindChild("Lit"));
        buttons.push_back(&b);
    }
    // The lamps are in place only now, so a Refresh before this point had nothing to light.
    chooser->Refresh();
    return buttons;
}
