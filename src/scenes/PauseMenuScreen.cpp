/*
 * Builds the hidden pause panel on its own canvas and connects it to the player, the mixer and the
 * panel stack. The builder makes the PauseMenu first, because the rows and buttons bind to it,
 * then stacks the settings rows down the card and sets the three action buttons beneath them.
 * Presses reach the menu through Refs held in callbacks. The navigator's button list fills in
 * creation order, so moving a block of code also moves its place in that list.
 */
#include "scenes/PauseMenuScreen.h"

#include "frontend/FrontendTexts.h"
#include "frontend/GraphicsQualitySwitch.h"
#include "frontend/MenuNavigator.h"
#include "frontend/MenuWidgets.h"
#include "frontend/PauseMenu.h"
#include "platform/audio/Audio.h"
#include "platform/interaction/FirstPersonPlayer.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/UiBuilders.h"

namespace {

using Palette = MenuWidgets::Palette;

// Binds a member function without arguments to a Ref, so the callback keeps the handle and not a
// raw pointer. The target is not tested at the call, so it has to exist whenever the callback can
// still fire.
template <class T>
std::function<void()> Call(Ref<T> target, void (T::*op)()) {
    // The built-in ->* works on a raw pointer and does not pass through an overloaded operator->,
    // so the pointer is fetched from the Ref by hand.
    return [target, op] { (target.operator->()->*op)(); };
}

// Settings rows from the top of the card down; a new setting takes the next slot.
struct Rows {
    float y = 215.0f;
    // Returns the current slot, then steps down: the four rows built below get 215, 75, -65 and
    // -205.
    float Next() {
        const float at = y;
        y -= 140.0f;
        return at;
    }
};

void SensitivityRow(GameObject& card, float y, const std::string& caption, PauseMenu& menu, rs::FirstPersonPlayer& player) {
    GameObject* row = MenuWidgets::SettingRow(card, "MouseRow", caption, y, 52.0f, 440.0f);
    rs::Slider* slider = rs::ui::CreateSlider("MouseSensitivityChanged", row, {1.0f, 0.5f}, {-20, 0}, {420, 56}, Palette::Orange);
    if (GameObject* track = slider->gameObject().FindChild("Background"))
        if (auto* image = track->GetComponent<rs::Image>()) image->color = {0.05f, 0.06f, 0.12f, 1.0f};
    slider->minValue = rs::FirstPersonPlayer::kMinMouseSensitivity;
    slider->maxValue = rs::FirstPersonPlayer::kMaxMouseSensitivity;
    slider->SetValueWithoutNotify(player.mouseSensitivity);
    // Added after the starting value is in place, so showing the player's present sensitivity
    // cannot come back as a change.
    slider->onValueChanged.push_back([m = Ref<PauseMenu>(&menu)](float v) { m->MouseSensitivityChanged(v); });
    menu.MouseSensitivitySlider = slider;
}

}  // namespace

PauseMenuScreen BuildPauseMenu(rs::PanelStack& panels, rs::FirstPersonPlayer& player, GameObject& hud) {
    const FrontendTexts texts = FrontendTexts::Load();
    rs::Canvas* canvas = rs::ui::CreateCanvas("PauseMenuCanvas", nullptr, 100);
    canvas->fitWholeReference = true;  // the card and its buttons stay whole on a tall screen
    GameObject& root = canvas->gameObject();
    // The component sits on the canvas root, not on PausePanel, so hiding the panel leaves its
    // object active to answer Pause.
    auto* menu = root.AddComponent<PauseMenu>();
    Ref<PauseMenu> m(menu);
    menu->player = &player;
    menu->sound = &rs::Audio::Of(Engine::Current()).mixer();

    GameObject* panel = rs::ui::CreateStretched("PausePanel", &root);
    menu->PausePanel = panel;
    MenuWidgets::Veil(panel);
    // Room for one more settings row above the buttons.
    const glm::vec2 cardSize{MenuWidgets::kSettingsCardWidth, 900};
    // A little below the middle, clear of the top banner that stays up at the station.
    const float cardY = -60.0f;
    GameObject& card = *MenuWidgets::Card("PauseCard", panel, cardSize, texts.Get("pause.title"));
    card.GetComponent<rs::RectTransform>()->anchoredPosition = {0.0f, cardY};
    auto* nav = panel->AddComponent<MenuNavigator>();
    nav->priority = 3;  // over any dialog left open beneath; Escape goes through the panel stack

    Rows rows;
    MenuWidgets::SwitchRow(card, "SoundRow", "\u266A  " + texts.Get("settings.sound"), rows.Next(), texts,
                           {"SoundOn", "SOn", Call(m, &PauseMenu::SoundOn), &menu->SOn},
                           {"SoundOf", "SOf", Call(m, &PauseMenu::SoundOf), &menu->SOf}, *nav);
    MenuWidgets::SwitchRow(card, "MusicRow", "\u266B  " + texts.Get("settings.music"), rows.Next(), texts,
                           {"MusicOn", "MOn", Call(m, &PauseMenu::MusicOn), &menu->MOn},
                           {"MusicOf", "MOf", Call(m, &PauseMenu::MusicOf), &menu->MOf}, *nav);
    SensitivityRow(card, rows.Next(), texts.Get("pause.mouse"), *menu, player);
    // BuildRow returns its buttons instead of taking the navigator, so they are appended here,
    // ahead of the action buttons.
    for (rs::Button* b : GraphicsQualitySwitch::BuildRow(card, rows.Next(), texts)) nav->buttons.push_back(b);

    struct Action {
        const char* name;
        std::string caption;
        glm::vec4 colour;
        float x;
        void (PauseMenu::*op)();
    };
    const Action actions[] = {
        {"Resume", texts.Get("pause.resume"), Palette::Green, -380.0f, &PauseMenu::Resume},
        {"MainMenu", texts.Get("pause.mainMenu"), Palette::Slate, 0.0f, &PauseMenu::MainMenu},
        {"Quit", texts.Get("pause.quit"), Palette::Red, 380.0f, &PauseMenu::Quit},
    };
    for (const Action& a : actions) {
        rs::Button& b = *MenuWidgets::BigButton(a.name, panel, a.caption, a.colour, 44, Call(m, a.op));
        // The buttons are children of the panel, not of the card, so the card's offset is added by
        // hand: -60 + 50 - 450 = -460, which is 50 above the card's lower edge at -510.
        rs::ui::Place(b.gameObject(), {0.5f, 0.5f}, {a.x, cardY + 50.0f - cardSize.y * 0.5f}, {340, 120}, {0.5f, 0.0f});
        nav->buttons.push_back(&b);
    }
    panel->SetActive(false);
    panels.Add(*panel, Call(m, &PauseMenu::Resume));
    // Assigned, not appended: the stack holds one such action, and a later assignment would
    // replace this one.
    panels.onNothingToClose = Call(m, &PauseMenu::Pause);

    // The touch player's way in: small, in the top right corner's inner edge, under the ads'
    // corner and clear of the counters.
    rs::Button* pause = rs::ui::CreateButton("Pause", &hud, {1.0f, 0.5f}, {-60, 180}, {96, 96}, "II", Palette::Slate);
    pause->onClick.push_back(Call(m, &PauseMenu::Pause));
    return {menu, &pause->gameObject()};
}
