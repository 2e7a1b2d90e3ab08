// "Start", the first scene: the title over the station backdrop while the main menu loads.
// It holds the objects that live for the whole run (the game manager, the saved-data manager
// and whatever else the boot lists), which leave it for the persistent scene as they wake.
#include "ads/GDPRScript.h"
#include "frontend/FrontendTexts.h"
#include "frontend/MenuBackdrop.h"
#include "frontend/MenuWidgets.h"
#include "frontend/StartLoadingHandler.h"
#include "platform/render/Texture.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"
#include "scenes/GameBoot.h"
#include "scenes/GameScenes.h"
#include "scenes/IconGenerator.h"

namespace {

using Palette = MenuWidgets::Palette;

}  // namespace

void BuildStart(Scene&) {
    GameBoot::CreateSurvivors();
    // Asks for consent on the first screen, where the ads start loading.
    GameObject::Create("GDPRScript")->AddComponent<GDPRScript>();
    const FrontendTexts texts = FrontendTexts::Load();
    MenuBackdrop::Build({.angle = 15.0f, .distance = 34.0f, .lookHeight = 7.0f});

    rs::Canvas* startCanvas = ui::CreateCanvas("StartCanvas");
    startCanvas->fitWholeReference = true;  // on a tall screen the title shrinks whole
    GameObject* canvas = &startCanvas->gameObject();
    MenuWidgets::Fade("BottomShade", canvas, {0.05f, 0.07f, 0.15f, 0.9f}, 420.0f, true);

    GameObject* badge = GameObject::Create("Badge", canvas);
    ui::Place(*badge, {0.5f, 0.5f}, {0, 350}, {170, 170});
    auto* drop = badge->AddComponent<rs::Image>();
    drop->sprite = rs::Texture::Create(IconGenerator::Make(Icon::FuelDrop, 256));
    drop->preserveAspect = true;

    GameObject& title = *MenuWidgets::Title(canvas, texts.Get("title"), texts.Get("tagline"), 220.0f);
    ui::Place(title, {0.5f, 0.5f}, {0, 70}, {1500, 352});

    rs::Text& status = *MenuWidgets::Label("Status", canvas, texts.Get("start.loading"), 44.0f, Palette::Cream, true);
    ui::Place(status.gameObject(), {0.5f, 0.0f}, {0, 180}, {1200, 70});
    rs::FillImage& bar = *MenuWidgets::LoadingBar(canvas, {0, 100}, {1100, 48});
    rs::Text& credit = *MenuWidgets::Label("Credit", canvas, texts.Get("start.credit"), 28.0f, Palette::Muted);
    ui::Place(credit.gameObject(), {1.0f, 0.0f}, {-40, 24}, {600, 50}, {1.0f, 0.0f});
    credit.alignment = rs::TextAnchor::MiddleRight;

    GameObject* handler = GameObject::Create("StartLoadingHandler");
    handler->AddComponent<StartLoadingHandler>()->LoadingLine = &bar;
}
