// "MainManu": the main menu over the station backdrop, its settings and exit panels, and the
// rate-us dialog template. Buttons are named after the operations they call; the objects the
// handler's fields point at carry the fields' names.
#include "audio/AudioClipsSource.h"
#include "audio/clips/GameClips.h"
#include "core/GameManager.h"
#include "economy/RateUsButtonsHandler.h"
#include "frontend/FrontendTexts.h"
#include "frontend/GraphicsQualitySwitch.h"
#include "frontend/MainMenuRateUsHandler.h"
#include "frontend/MainMenueHandler.h"
#include "frontend/MenuBackdrop.h"
#include "frontend/MenuNavigator.h"
#include "frontend/MenuWidgets.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"
#include "scenes/GameScenes.h"

namespace {

using Palette = MenuWidgets::Palette;

// Every operation is reached through the handler's Ref, so a click after the scene is gone
// is a skipped call, not a dangling one.
template <class T>
std::function<void()> Call(Ref<T> target, void (T::*op)()) {
    return [target, op] { (target.operator->()->*op)(); };
}

// A dialog's button on the bottom row of its centred card, made a direct child of the dialog
// so tools find it as Dialog/Button.
void CardFooter(rs::Button& button, float cardHeight, float width, float x) {
    ui::Place(button.gameObject(), {0.5f, 0.5f}, {x, 60.0f - cardHeight * 0.5f}, {width, 124}, {0.5f, 0.0f});
}

MenuNavigator& Navigator(GameObject& panel, int priority, std::function<void()> onCancel) {
    auto* nav = panel.AddComponent<MenuNavigator>();
    nav->priority = priority;
    nav->onCancel = std::move(onCancel);
    return *nav;
}

// A full-screen panel over the menu, hidden until asked for: a veil, keys and pad that cancel
// it ahead of the menu's own, and one card.
struct MenuPanel {
    GameObject* panel;
    MenuNavigator& nav;
    GameObject& card;
};
MenuPanel Panel(GameObject& canvas, const char* name, const char* cardName, glm::vec2 cardSize, const std::string& title,
                std::function<void()> onCancel) {
    GameObject* panel = GameObject::Create(name, &canvas);
    ui::Stretch(*panel);
    MenuNavigator& nav = Navigator(*panel, 1, std::move(onCancel));
    MenuWidgets::Veil(panel);
    return {panel, nav, *MenuWidgets::Card(cardName, panel, cardSize, title)};
}

void BuildMenuColumn(GameObject& canvas, MainMenueHandler& menu, const FrontendTexts& texts) {
    Ref<MainMenueHandler> m(menu);
    // A darker band behind the column keeps the captions legible over any part of the backdrop.
    rs::Image& band = *ui::CreateImage("Band", &canvas, {0.05f, 0.07f, 0.15f, 0.62f});
    rs::RectTransform& bandRect = *ui::Stretch(band.gameObject());
    bandRect.anchorMax = {0.0f, 1.0f};
    bandRect.sizeDelta = {860.0f, 0.0f};
    bandRect.pivot = {0.0f, 0.5f};
    band.raycastTarget = false;
    rs::Image& edge = *ui::CreateImage("BandEdge", &canvas, Palette::Orange);
    rs::RectTransform& edgeRect = *ui::Stretch(edge.gameObject());
    edgeRect.anchorMax = {0.0f, 1.0f};
    edgeRect.sizeDelta = {8.0f, 0.0f};
    edgeRect.pivot = {0.0f, 0.5f};
    edgeRect.anchoredPosition = {860.0f, 0.0f};
    edge.raycastTarget = false;

    GameObject* column = GameObject::Create("MainMenu", &canvas);
    // One reference screen high, in the middle: on a screen taller than 16:9 the title stays
    // clear of the top banner instead of sitting under it.
    rs::RectTransform& columnRect = *ui::Stretch(*column);
    columnRect.anchorMin = {0.0f, 0.5f};
    columnRect.anchorMax = {1.0f, 0.5f};
    columnRect.sizeDelta = {0.0f, 1080.0f};
    menu.MainMenu = column;
    MenuNavigator& nav = Navigator(*column, 0, Call(m, &MainMenueHandler::Exit));

    GameObject& title = *MenuWidgets::Title(column, texts.Get("title"), texts.Get("tagline"), 124.0f);
    ui::Place(title, {0.0f, 1.0f}, {430, -70}, {780, 200}, {0.5f, 1.0f});

    struct Entry {
        const char* name;
        std::string caption;
        glm::vec4 colour;
        glm::vec2 size, position;
        float font;
        void (MainMenueHandler::*op)();
    };
    const Entry entries[] = {
        {"PressedPlayButton", "\u25B6  " + texts.Get("menu.play"), Palette::Green, {620, 170}, {430, -410}, 84, &MainMenueHandler::PressedPlayButton},
        {"Setting", texts.Get("menu.settings"), Palette::Blue, {300, 112}, {270, -580}, 36, &MainMenueHandler::Setting},
        {"RateUs", texts.Get("menu.rateUs"), Palette::Orange, {300, 112}, {590, -580}, 36, &MainMenueHandler::RateUs},
        {"MoreGames", texts.Get("menu.moreGames"), Palette::Slate, {300, 112}, {270, -716}, 36, &MainMenueHandler::MoreGames},
        {"PrivacyPolicy", texts.Get("menu.privacy"), Palette::Slate, {300, 112}, {590, -716}, 36, &MainMenueHandler::PrivacyPolicy},
        {"Exit", texts.Get("menu.exit"), Palette::Red, {620, 104}, {430, -860}, 44, &MainMenueHandler::Exit},
    };
    for (const Entry& e : entries) {
        rs::Button& b = *MenuWidgets::BigButton(e.name, column, e.caption, e.colour, e.font, Call(m, e.op));
        ui::Place(b.gameObject(), {0.0f, 1.0f}, e.position, e.size);
        nav.buttons.push_back(&b);
    }
    // The washing levels, through the loading screen like Play.
    rs::Button& wash = *MenuWidgets::BigButton("WashLevels", column, texts.Get("menu.washLevels"), Palette::Blue, 44, [] {
        if (!GameManager::Instance) return;
        GameManager::Instance->SceneName = "WashLevels";
        GameManager::Instance->ChangeScene("Loading");
    });
    ui::Place(wash.gameObject(), {0.0f, 1.0f}, {430, -990}, {620, 104});
    nav.buttons.push_back(&wash);

    rs::Text& hint = *MenuWidgets::Label("Hint", &canvas, texts.Get("menu.hint"), 30.0f, Palette::Muted);
    ui::Place(hint.gameObject(), {1.0f, 0.0f}, {-40, 36}, {1000, 60}, {1.0f, 0.0f});
    hint.alignment = rs::TextAnchor::MiddleRight;
    hint.shadowColor = {0.0f, 0.0f, 0.0f, 0.7f};
}

void BuildSettings(GameObject& canvas, MainMenueHandler& menu, const FrontendTexts& texts) {
    Ref<MainMenueHandler> m(menu);
    // Narrower than the pause card: beside the medium rectangle ad on a 4:3 screen; captions
    // that do not fit are drawn smaller.
    auto [panel, nav, card] = Panel(canvas, "SettingPanal", "SettingsCard", {1000, 820}, texts.Get("settings.title"),
                                    Call(m, &MainMenueHandler::SettingCancel));
    menu.SettingPanal = panel;
    // The switches live in the card; the panel's own button sits right under the panel.
    MenuWidgets::SwitchRow(card, "SoundRow", "\u266A  " + texts.Get("settings.sound"), 180, texts,
                           {"SoundOn", "SOn", Call(m, &MainMenueHandler::SoundOn), &menu.SOn},
                           {"SoundOf", "SOf", Call(m, &MainMenueHandler::SoundOf), &menu.SOf}, nav);
    MenuWidgets::SwitchRow(card, "MusicRow", "\u266B  " + texts.Get("settings.music"), 40, texts,
                           {"MusicOn", "MOn", Call(m, &MainMenueHandler::MusicOn), &menu.MOn},
                           {"MusicOf", "MOf", Call(m, &MainMenueHandler::MusicOf), &menu.MOf}, nav);
    for (rs::Button* b : GraphicsQualitySwitch::BuildRow(card, -100, texts)) nav.buttons.push_back(b);
    rs::Button& done = *MenuWidgets::BigButton("SettingCancel", panel, texts.Get("settings.close"), Palette::Green, 52,
                                              Call(m, &MainMenueHandler::SettingCancel));
    CardFooter(done, 820, 440, 0.0f);
    // The medium rectangle shows in the top right while this card is up.
    MenuWidgets::KeepClearOfAds(card, {&done.gameObject()}, true);
    nav.buttons.push_back(&done);
    panel->SetActive(false);
}

void BuildExit(GameObject& canvas, MainMenueHandler& menu, const FrontendTexts& texts) {
    Ref<MainMenueHandler> m(menu);
    auto [panel, nav, card] =
        Panel(canvas, "ExitPanal", "ExitCard", {940, 560}, texts.Get("exit.title"), Call(m, &MainMenueHandler::ExitCancel));
    menu.ExitPanal = panel;
    rs::Text& message = *MenuWidgets::Label("Message", &card, texts.Get("exit.message"), 46.0f, Palette::Cream);
    ui::Place(message.gameObject(), {0.5f, 0.5f}, {0, 40}, {800, 160});
    rs::Button& stay = *MenuWidgets::BigButton("ExitCancel", panel, texts.Get("exit.no"), Palette::Green, 52, Call(m, &MainMenueHandler::ExitCancel));
    CardFooter(stay, 560, 380, -210.0f);
    rs::Button& leave = *MenuWidgets::BigButton("ExitYes", panel, texts.Get("exit.yes"), Palette::Red, 52, Call(m, &MainMenueHandler::ExitYes));
    CardFooter(leave, 560, 380, 210.0f);
    MenuWidgets::KeepClearOfAds(card, {&stay.gameObject(), &leave.gameObject()}, true);
    nav.buttons = {&stay, &leave};
    panel->SetActive(false);
}

// The panel the design keeps for a vehicle choice; the menu never opens it.
void BuildGunSelection(GameObject& canvas, MainMenueHandler& menu, const FrontendTexts& texts) {
    Ref<MainMenueHandler> m(menu);
    GameObject* panel = GameObject::Create("GunSelection", &canvas);
    ui::Stretch(*panel);
    menu.GunSelection = panel;
    rs::Button& video = *MenuWidgets::BigButton("WatchVideoAd", panel, texts.Get("menu.watchVideo"), Palette::Orange, 44, Call(m, &MainMenueHandler::WatchVideoAd));
    ui::Place(video.gameObject(), {0.5f, 0.5f}, {0, 0}, {420, 120});
    panel->SetActive(false);
}

Template RateUsDialog(const FrontendTexts& texts) {
    const std::string title = texts.Get("rateUs.title"), message = texts.Get("rateUs.message"),
                      yes = texts.Get("rateUs.yes"), no = texts.Get("rateUs.no");
    return Template("Rateusdialogue", [title, message, yes, no](GameObject& root) {
        auto* canvas = root.AddComponent<rs::Canvas>();
        canvas->sortingOrder = 10;
        canvas->fitWholeReference = true;  // the card stays whole on a tall screen
        MenuNavigator& nav = *root.AddComponent<MenuNavigator>();
        nav.priority = 2;
        MenuWidgets::Veil(&root);
        GameObject& card = *MenuWidgets::Card("RateCard", &root, {1000, 660}, title);
        rs::Text& stars = *MenuWidgets::Label("Stars", &card, "\u2605\u2605\u2605\u2605\u2605", 96.0f, Palette::Gold, true);
        ui::Place(stars.gameObject(), {0.5f, 0.5f}, {0, 130}, {700, 120});
        stars.shadowColor = {0.45f, 0.25f, 0.0f, 0.8f};
        stars.shadowOffset = {0.0f, -4.0f};
        rs::Text& text = *MenuWidgets::Label("Message", &card, message, 40.0f, Palette::Cream);
        ui::Place(text.gameObject(), {0.5f, 0.5f}, {0, -10}, {820, 150});
        Ref<RateUsButtonsHandler> h(root.AddComponent<RateUsButtonsHandler>());
        std::function<void()> onNo = Call(h, &RateUsButtonsHandler::RateUsNoPressed);
        std::function<void()> onYes = Call(h, &RateUsButtonsHandler::RateUsYesPressed);
        rs::Button& later = *MenuWidgets::BigButton("RateUsNoPressed", &root, no, Palette::Slate, 48, onNo);
        CardFooter(later, 660, 400, -220.0f);
        rs::Button& rate = *MenuWidgets::BigButton("RateUsYesPressed", &root, yes, Palette::Green, 48, onYes);
        CardFooter(rate, 660, 400, 220.0f);
        nav.buttons = {&rate, &later};
        nav.onCancel = onNo;
    });
}

// The menu's clips: its music and the click of its buttons.
void ClipHolder() {
    auto* clips = GameObject::Create("AudioClipsSource")->AddComponent<AudioClipsSource>();
    clips->MainMenuClip = GameClips::Get("menu_music_loop");
    clips->ButtonClick = GameClips::Get("button_click");
    clips->CheckPoint = GameClips::Get("special_cue");
}

}  // namespace

void BuildMainMenu(Scene&) {
    const FrontendTexts texts = FrontendTexts::Load();
    MenuBackdrop::Build({.angle = 20.0f, .distance = 36.0f, .yawOffset = 16.0f});

    ClipHolder();

    GameObject* handlerObject = GameObject::Create("MainMenueHandler");
    auto* menu = handlerObject->AddComponent<MainMenueHandler>();
    menu->sound = &rs::Audio::Of(Engine::Current()).mixer();

    rs::Canvas* menuCanvas = ui::CreateCanvas("MenuCanvas");
    menuCanvas->fitWholeReference = true;  // narrower than 16:9 (a phone held upright), the menu shrinks whole
    GameObject* canvas = &menuCanvas->gameObject();
    BuildMenuColumn(*canvas, *menu, texts);
    BuildGunSelection(*canvas, *menu, texts);
    BuildSettings(*canvas, *menu, texts);
    BuildExit(*canvas, *menu, texts);

    GameObject* rateObject = GameObject::Create("MainMenuRateUsHandler");
    auto* rate = rateObject->AddComponent<MainMenuRateUsHandler>();
    rate->RateUsPrefeb = RateUsDialog(texts);
}
