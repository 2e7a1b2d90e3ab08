// "MainManu": the main menu over the station backdrop, its settings and exit panels, and the
// rate-us dialog template. Buttons are named after the operations they call; the objects the
// handler's fields point at carry the fields' names.
#include "frontend/FrontendTexts.h"
#include "frontend/MainMenuRateUsHandler.h"
#include "frontend/MainMenueHandler.h"
#include "frontend/MenuBackdrop.h"
#include "frontend/MenuNavigator.h"
#include "frontend/MenuWidgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include "economy/RateUsButtonsHandler.h"
#include "audio/AudioClipsSource.h"
#include "platform/audio/Audio.h"

namespace {

using P = MenuWidgets::Palette;

// Every operation is reached through the handler's Ref, so a click after the scene is gone
// is a skipped call, not a dangling one.
template <class T>
std::function<void()> Call(Ref<T> target, void (T::*op)()) {
    return [target, op] { (target.operator->()->*op)(); };
}

MenuNavigator& Navigator(GameObject& panel, int priority, std::function<void()> onCancel) {
    auto* nav = panel.AddComponent<MenuNavigator>();
    nav->priority = priority;
    nav->onCancel = std::move(onCancel);
    return *nav;
}

void BuildMenuColumn(GameObject& canvas, MainMenueHandler& menu, const FrontendTexts& texts) {
    Ref<MainMenueHandler> m(menu);
    // A darker band behind the column keeps the captions legible over any part of the backdrop.
    rs::Image& band = MenuWidgets::Box("Band", canvas, {0.05f, 0.07f, 0.15f, 0.62f});
    rs::RectTransform& bandRect = MenuWidgets::Stretch(band.gameObject());
    bandRect.anchorMax = {0.0f, 1.0f};
    bandRect.sizeDelta = {860.0f, 0.0f};
    bandRect.pivot = {0.0f, 0.5f};
    band.raycastTarget = false;
    rs::Image& edge = MenuWidgets::Box("BandEdge", canvas, P::Orange);
    rs::RectTransform& edgeRect = MenuWidgets::Stretch(edge.gameObject());
    edgeRect.anchorMax = {0.0f, 1.0f};
    edgeRect.sizeDelta = {8.0f, 0.0f};
    edgeRect.pivot = {0.0f, 0.5f};
    edgeRect.anchoredPosition = {860.0f, 0.0f};
    edge.raycastTarget = false;

    GameObject* column = GameObject::Create("MainMenu", &canvas);
    MenuWidgets::Stretch(*column);
    menu.MainMenu = column;
    MenuNavigator& nav = Navigator(*column, 0, Call(m, &MainMenueHandler::Exit));

    GameObject& title = MenuWidgets::Title(*column, texts.Get("title"), texts.Get("tagline"), 124.0f);
    MenuWidgets::Place(title, {0.0f, 1.0f}, {780, 200}, {430, -70}, {0.5f, 1.0f});

    struct Entry {
        const char* name;
        std::string caption;
        glm::vec4 colour;
        glm::vec2 size, position;
        float font;
        void (MainMenueHandler::*op)();
    };
    const Entry entries[] = {
        {"PressedPlayButton", "\u25B6  " + texts.Get("menu.play"), P::Green, {620, 170}, {430, -410}, 84, &MainMenueHandler::PressedPlayButton},
        {"Setting", texts.Get("menu.settings"), P::Blue, {300, 112}, {270, -580}, 36, &MainMenueHandler::Setting},
        {"RateUs", texts.Get("menu.rateUs"), P::Orange, {300, 112}, {590, -580}, 36, &MainMenueHandler::RateUs},
        {"MoreGames", texts.Get("menu.moreGames"), P::Slate, {300, 112}, {270, -716}, 36, &MainMenueHandler::MoreGames},
        {"PrivacyPolicy", texts.Get("menu.privacy"), P::Slate, {300, 112}, {590, -716}, 36, &MainMenueHandler::PrivacyPolicy},
        {"Exit", texts.Get("menu.exit"), P::Red, {620, 104}, {430, -860}, 44, &MainMenueHandler::Exit},
    };
    for (const Entry& e : entries) {
        rs::Button& b = MenuWidgets::BigButton(e.name, *column, e.caption, e.colour, e.font, Call(m, e.op));
        MenuWidgets::Place(b.gameObject(), {0.0f, 1.0f}, e.size, e.position);
        nav.buttons.push_back(&b);
    }

    rs::Text& hint = MenuWidgets::Label("Hint", canvas, texts.Get("menu.hint"), 30.0f, P::Muted);
    MenuWidgets::Place(hint.gameObject(), {1.0f, 0.0f}, {1000, 60}, {-40, 36}, {1.0f, 0.0f});
    hint.alignment = rs::TextAnchor::MiddleRight;
    hint.shadowColor = {0.0f, 0.0f, 0.0f, 0.7f};
}

// One labelled on/off switch of the settings card.
void SwitchRow(GameObject& card, const char* rowName, const std::string& caption, float y, const FrontendTexts& texts,
               const char* onButton, const char* onLamp, std::function<void()> on, const char* offButton,
               const char* offLamp, std::function<void()> off, MenuNavigator& nav, Ref<GameObject>& onField,
               Ref<GameObject>& offField) {
    GameObject* row = GameObject::Create(rowName, &card);
    MenuWidgets::Place(*row, {0.5f, 0.5f}, {860, 120}, {0, y});
    rs::Text& label = MenuWidgets::Label("Caption", *row, caption, 52.0f, P::Cream, true);
    label.alignment = rs::TextAnchor::MiddleLeft;
    MenuWidgets::Stretch(label.gameObject()).SetOffsets({20, 0}, {0, 0});
    rs::Image& track = MenuWidgets::Box("Track", *row, {0.05f, 0.06f, 0.12f, 1.0f}, 34.0f);
    MenuWidgets::Place(track.gameObject(), {1.0f, 0.5f}, {460, 112}, {-10, 0}, {1.0f, 0.5f});
    rs::Button& onHalf = MenuWidgets::SwitchHalf(onButton, track.gameObject(), texts.Get("settings.on"), onLamp, P::Green, true, std::move(on));
    MenuWidgets::Place(onHalf.gameObject(), {0.0f, 0.5f}, {218, 96}, {8, 0}, {0.0f, 0.5f});
    rs::Button& offHalf = MenuWidgets::SwitchHalf(offButton, track.gameObject(), texts.Get("settings.off"), offLamp, P::Red, false, std::move(off));
    MenuWidgets::Place(offHalf.gameObject(), {1.0f, 0.5f}, {218, 96}, {-8, 0}, {1.0f, 0.5f});
    onField = onHalf.gameObject().FindChild(onLamp);
    offField = offHalf.gameObject().FindChild(offLamp);
    nav.buttons.push_back(&onHalf);
    nav.buttons.push_back(&offHalf);
}

void BuildSettings(GameObject& canvas, MainMenueHandler& menu, const FrontendTexts& texts) {
    Ref<MainMenueHandler> m(menu);
    GameObject* panel = GameObject::Create("SettingPanal", &canvas);
    MenuWidgets::Stretch(*panel);
    menu.SettingPanal = panel;
    MenuNavigator& nav = Navigator(*panel, 1, Call(m, &MainMenueHandler::SettingCancel));
    MenuWidgets::Veil(*panel);
    GameObject& card = MenuWidgets::Card("SettingsCard", *panel, {1000, 680}, texts.Get("settings.title"));
    SwitchRow(card, "SoundRow", "\u266A  " + texts.Get("settings.sound"), 110, texts, "SoundOn", "SOn",
              Call(m, &MainMenueHandler::SoundOn), "SoundOf", "SOf", Call(m, &MainMenueHandler::SoundOf), nav, menu.SOn,
              menu.SOf);
    SwitchRow(card, "MusicRow", "\u266B  " + texts.Get("settings.music"), -40, texts, "MusicOn", "MOn",
              Call(m, &MainMenueHandler::MusicOn), "MusicOf", "MOf", Call(m, &MainMenueHandler::MusicOf), nav, menu.MOn,
              menu.MOf);
    rs::Button& done = MenuWidgets::BigButton("SettingCancel", card, texts.Get("settings.close"), P::Green, 52,
                                              Call(m, &MainMenueHandler::SettingCancel));
    MenuWidgets::Place(done.gameObject(), {0.5f, 0.0f}, {440, 120}, {0, 60}, {0.5f, 0.0f});
    nav.buttons.push_back(&done);
    panel->SetActive(false);
}

void BuildExit(GameObject& canvas, MainMenueHandler& menu, const FrontendTexts& texts) {
    Ref<MainMenueHandler> m(menu);
    GameObject* panel = GameObject::Create("ExitPanal", &canvas);
    MenuWidgets::Stretch(*panel);
    menu.ExitPanal = panel;
    MenuNavigator& nav = Navigator(*panel, 1, Call(m, &MainMenueHandler::ExitCancel));
    MenuWidgets::Veil(*panel);
    GameObject& card = MenuWidgets::Card("ExitCard", *panel, {940, 560}, texts.Get("exit.title"));
    rs::Text& message = MenuWidgets::Label("Message", card, texts.Get("exit.message"), 46.0f, P::Cream);
    MenuWidgets::Place(message.gameObject(), {0.5f, 0.5f}, {800, 160}, {0, 40});
    rs::Button& stay = MenuWidgets::BigButton("ExitCancel", card, texts.Get("exit.no"), P::Green, 52, Call(m, &MainMenueHandler::ExitCancel));
    MenuWidgets::Place(stay.gameObject(), {0.5f, 0.0f}, {380, 124}, {-210, 60}, {0.5f, 0.0f});
    rs::Button& leave = MenuWidgets::BigButton("ExitYes", card, texts.Get("exit.yes"), P::Red, 52, Call(m, &MainMenueHandler::ExitYes));
    MenuWidgets::Place(leave.gameObject(), {0.5f, 0.0f}, {380, 124}, {210, 60}, {0.5f, 0.0f});
    nav.buttons = {&stay, &leave};
    panel->SetActive(false);
}

// The panel the design keeps for a vehicle choice; the menu never opens it.
void BuildGunSelection(GameObject& canvas, MainMenueHandler& menu) {
    Ref<MainMenueHandler> m(menu);
    GameObject* panel = GameObject::Create("GunSelection", &canvas);
    MenuWidgets::Stretch(*panel);
    menu.GunSelection = panel;
    rs::Button& video = MenuWidgets::BigButton("WatchVideoAd", *panel, "WATCH VIDEO", P::Orange, 44, Call(m, &MainMenueHandler::WatchVideoAd));
    MenuWidgets::Place(video.gameObject(), {0.5f, 0.5f}, {420, 120});
    panel->SetActive(false);
}

Template RateUsDialog(const FrontendTexts& texts) {
    const std::string title = texts.Get("rateUs.title"), message = texts.Get("rateUs.message"),
                      yes = texts.Get("rateUs.yes"), no = texts.Get("rateUs.no");
    return Template("Rateusdialogue", [title, message, yes, no](GameObject& root) {
        auto* canvas = root.AddComponent<rs::Canvas>();
        canvas->sortingOrder = 10;
        MenuNavigator& nav = *root.AddComponent<MenuNavigator>();
        nav.priority = 2;
        MenuWidgets::Veil(root);
        GameObject& card = MenuWidgets::Card("RateCard", root, {1000, 660}, title);
        rs::Text& stars = MenuWidgets::Label("Stars", card, "\u2605\u2605\u2605\u2605\u2605", 96.0f, P::Gold, true);
        MenuWidgets::Place(stars.gameObject(), {0.5f, 0.5f}, {700, 120}, {0, 130});
        stars.shadowColor = {0.45f, 0.25f, 0.0f, 0.8f};
        stars.shadowOffset = {0.0f, -4.0f};
        rs::Text& text = MenuWidgets::Label("Message", card, message, 40.0f, P::Cream);
        MenuWidgets::Place(text.gameObject(), {0.5f, 0.5f}, {820, 150}, {0, -10});
        Ref<RateUsButtonsHandler> h(root.AddComponent<RateUsButtonsHandler>());
        std::function<void()> onNo = Call(h, &RateUsButtonsHandler::RateUsNoPressed);
        std::function<void()> onYes = Call(h, &RateUsButtonsHandler::RateUsYesPressed);
        rs::Button& later = MenuWidgets::BigButton("RateUsNoPressed", card, no, P::Slate, 48, onNo);
        MenuWidgets::Place(later.gameObject(), {0.5f, 0.0f}, {400, 124}, {-220, 60}, {0.5f, 0.0f});
        rs::Button& rate = MenuWidgets::BigButton("RateUsYesPressed", card, yes, P::Green, 48, onYes);
        MenuWidgets::Place(rate.gameObject(), {0.5f, 0.0f}, {400, 124}, {220, 60}, {0.5f, 0.0f});
        nav.buttons = {&rate, &later};
        nav.onCancel = onNo;
    });
}

// The menu's clips: its music and the click of its buttons.
void ClipHolder() {
    rs::Audio& audio = rs::Audio::Of(Engine::Current());
    auto* clips = GameObject::Create("AudioClipsSource")->AddComponent<AudioClipsSource>();
    clips->MainMenuClip = audio.Clip("menu_music_loop");
    clips->ButtonClick = audio.Clip("button_click");
    clips->CheckPoint = audio.Clip("special_cue");
}

void BuildMainMenu(Scene&) {
    const FrontendTexts texts = FrontendTexts::Load();
    MenuBackdrop::Build(55.0f, 40.0f);

    ClipHolder();

    GameObject* handlerObject = GameObject::Create("MainMenueHandler");
    auto* menu = handlerObject->AddComponent<MainMenueHandler>();
    menu->sound = &rs::Audio::Of(Engine::Current()).mixer();

    GameObject* canvas = MenuWidgets::Canvas("MenuCanvas");
    BuildMenuColumn(*canvas, *menu, texts);
    BuildGunSelection(*canvas, *menu);
    BuildSettings(*canvas, *menu, texts);
    BuildExit(*canvas, *menu, texts);

    GameObject* rateObject = GameObject::Create("MainMenuRateUsHandler");
    auto* rate = rateObject->AddComponent<MainMenuRateUsHandler>();
    rate->RateUsPrefeb = RateUsDialog(texts);
}

const SceneRegistration registration("MainManu", BuildMainMenu);

}  // namespace
