// "Loading": the screen between the menu and the station, in both directions: the station
// backdrop under a veil, where the player is headed, a tip and the bar.
#include "core/GameManager.h"
#include "frontend/FrontendTexts.h"
#include "frontend/LoadingHandler.h"
#include "frontend/MenuBackdrop.h"
#include "frontend/MenuWidgets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"
#include "scenes/GameScenes.h"

namespace {

using Palette = MenuWidgets::Palette;

}  // namespace

void BuildLoading(Scene&) {
    const FrontendTexts texts = FrontendTexts::Load();
    MenuBackdrop::Build({.angle = 320.0f, .distance = 30.0f, .lookHeight = 4.0f});

    rs::Canvas* loadingCanvas = ui::CreateCanvas("LoadingCanvas");
    loadingCanvas->fitWholeReference = true;  // on a tall screen the title and tip shrink whole
    GameObject* canvas = &loadingCanvas->gameObject();
    if (auto* veil = MenuWidgets::Veil(canvas, 0.5f)->GetComponent<rs::Image>()) veil->raycastTarget = false;

    GameObject& title = *MenuWidgets::Title(canvas, texts.Get("title"), texts.Get("tagline"), 150.0f);
    ui::Place(title, {0.5f, 0.5f}, {0, 190}, {1200, 260});

    // Where the player is headed, as the game manager has it when the screen opens.
    const bool toMenu = GameManager::Instance && GameManager::Instance->SceneName == "MainManu";
    const bool toWash = GameManager::Instance && GameManager::Instance->SceneName.rfind("Wash", 0) == 0;
    rs::Text& destination = *MenuWidgets::Label("sceneName", canvas,
                                               texts.Get(toMenu ? "loading.toMainMenu" : toWash ? "loading.toWashLevels" : "loading.toGamePlay"), 56.0f,
                                               Palette::Cream, true);
    ui::Place(destination.gameObject(), {0.5f, 0.5f}, {0, -60}, {1400, 90});
    destination.shadowColor = {0.0f, 0.0f, 0.0f, 0.7f};
    // Stepping clear of an ad, the line under the title moves with it.
    MenuWidgets::KeepClearOfAds(title, {&destination.gameObject()}, true);

    rs::Image& tipBox = *ui::CreateImage("TipBox", canvas, {0.10f, 0.13f, 0.25f, 0.92f}, 28.0f);
    ui::Place(tipBox.gameObject(), {0.5f, 0.0f}, {0, 230}, {1300, 120});
    rs::Text& tipTag = *MenuWidgets::Label("TipTag", &tipBox.gameObject(), "TIP", 36.0f, Palette::Gold, true);
    ui::Place(tipTag.gameObject(), {0.0f, 0.5f}, {30, 0}, {140, 80}, {0.0f, 0.5f});
    const auto& tips = texts.tips();
    const std::string tip = tips.empty() ? "" : tips[Engine::Current().random().Range(0, static_cast<int>(tips.size()) - 1)];
    rs::Text& tipText = *MenuWidgets::Label("Tip", &tipBox.gameObject(), tip, 36.0f, Palette::Cream);
    ui::Stretch(tipText.gameObject())->SetOffsets({170, 0}, {-30, 0});
    tipText.alignment = rs::TextAnchor::MiddleLeft;

    rs::FillImage& bar = *MenuWidgets::LoadingBar(canvas, {0, 100}, {1100, 48});

    GameObject* handlerObject = GameObject::Create("LoadingHandler");
    auto* handler = handlerObject->AddComponent<LoadingHandler>();
    handler->LoadingLine = &bar;
    handler->sceneName = &destination;
}
