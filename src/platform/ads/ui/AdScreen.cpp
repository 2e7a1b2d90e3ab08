/*
 * Runs the ad canvas as an engine module and swaps the engine's Input for an idle one while the
 * overlay covers the game. PollEvents handles keys and pointers with the real Input, then parks it
 * in held_; LateFrame puts it back and, once the cover is over, restores the cursor. covering_
 * lasts for the whole cover, while swapped_ lasts only from PollEvents to the LateFrame after it.
 * The canvas is refreshed in both steps and also whenever the overlay calls onChanged.
 */
#include "platform/ads/ui/AdScreen.h"

#include "platform/ads/AdRuntime.h"
#include "platform/ads/ui/AdCanvas.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBuilders.h"
#include "platform/ui/UiSystem.h"

namespace rs {
namespace {

bool Under(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

}  // namespace

AdScreen& AdScreen::Of(Engine& engine) {
    if (AdScreen* screen = engine.Get<AdScreen>()) return *screen;
    AdScreen& screen = engine.Add(std::make_unique<AdScreen>(engine));
    screen.canvas();
    return screen;
}

AdScreen::AdScreen(Engine& engine)
    : engine_(engine),
      windowAtInstall_(engine.Get<RenderModule>() != nullptr),
      uiAtInstall_(engine.Get<UiSystem>() != nullptr) {}

AdCanvas* AdScreen::canvas() {
    if (AdCanvas* existing = canvas_.get()) return existing;
    // The canvas is created without naming an engine, so it is built only while this screen's
    // engine is the current one.
    if (Engine::CurrentOrNull() != &engine_) return nullptr;
    Canvas* c = ui::CreateCanvas(kCanvasName);
    c->sortingOrder = AdCanvas::kSortingOrder;
    GameObject& root = c->gameObject();
    DontDestroyOnLoad(root);
    AdCanvas* view = root.AddComponent<AdCanvas>();
    view->Build();
    view->SetStatusText(status_);
    // Set before the refresh below, which reads canvas_ and would otherwise find no view to fill.
    canvas_ = view;
    Refresh(false);
    return view;
}

void AdScreen::SetStatusText(const std::string& text) {
    status_ = text;
    if (AdCanvas* c = canvas_.get()) c->SetStatusText(text);
}

AdOverlay* AdScreen::Overlay() {
    AdRuntime* runtime = engine_.Get<AdRuntime>();
    if (!runtime) return nullptr;
    AdOverlay& overlay = runtime->overlay();
    // Hooks each overlay once, and again if the runtime hands out a different one. The callback's
    // own Refresh comes through here too and finds it already hooked, so the running callback is
    // not replaced.
    if (hooked_ != &overlay) {
        hooked_ = &overlay;
        // The callback is stored in the overlay and may outlive this screen. Its weak pointer
        // expires with life_, so a late call does not touch a destroyed screen.
        std::weak_ptr<int> life = life_;
        overlay.onChanged = [this, life] {
            if (life.lock()) Refresh(false);
        };
    }
    return &overlay;
}

void AdScreen::Refresh(bool create) {
    AdOverlay* overlay = Overlay();
    // canvas() itself calls Refresh(false), which never creates, so the two cannot recurse into
    // each other.
    AdCanvas* view = create ? canvas() : canvas_.get();
    if (overlay && view) view->Refresh(*overlay);
}

void AdScreen::BeginCover(Input& input) {
    savedCursorLocked_ = input.cursorLocked;
    savedCursorVisible_ = input.cursorVisible;
    lastHorizontal_ = 0.0f;
    // A hold on a game button ends here: its finger is now on the ad.
    const GameObject* root = canvas_ ? &canvas_->gameObject() : nullptr;
    // Buttons on the ad canvas are left alone, so a press that belongs to the ad goes on.
    for (Button* b : engine_.FindObjectsOfType<Button>())
        if (b->isHeld() && !(root && Under(b->gameObject(), *root))) b->Release(false);
}

void AdScreen::EndCover(Input& input) {
    input.cursorLocked = savedCursorLocked_;
    input.cursorVisible = savedCursorVisible_;
}

void AdScreen::HandleKeys(Input& input, AdOverlay& overlay) {
    AdCanvas* view = canvas_.get();
    if (!view) return;
    if (input.GetButtonDown("Cancel")) {
        if (overlay.showingAd() && overlay.closeAvailable()) {
            if (Button* close = view->CloseButton()) close->Click();
        } else if (overlay.showingConsentForm()) {
            if (Button* decline = view->DeclineButton()) decline->Click();
        }
        return;
    }
    if (!overlay.showingConsentForm()) return;
    const float h = input.GetAxis("Horizontal");
    // Focus moves on crossing the threshold, not while the stick is held: going from 0.2 to 0.8
    // moves it once, and it moves again only after a frame at 0.5 or less.
    if (h > 0.5f && lastHorizontal_ <= 0.5f) view->MoveConsentFocus(+1);
    if (h < -0.5f && lastHorizontal_ >= -0.5f) view->MoveConsentFocus(-1);
    lastHorizontal_ = h;
    if (input.GetButtonDown("Submit"))
        if (Button* chosen = view->FocusedConsentButton()) chosen->Click();
}

void AdScreen::PollEvents(Engine& engine) {
    Refresh(true);
    AdOverlay* overlay = Overlay();
    const bool covers = overlay && overlay->coversGame();
    // covering_ stays set until LateFrame clears it, so a cover that ended since the last frame
    // still gets one more paused frame.
    if (!covers && !covering_) return;
    if ((!windowAtInstall_ && engine.Get<RenderModule>()) || (!uiAtInstall_ && engine.Get<UiSystem>())) {
        // Our steps would run before the window's pump and the UI's routing: a pause would drop
        // pumped events and have pointers routed twice.
        if (!warnedOrder_) Log::Warning("The ad screen was installed before the window or the UI system; game input is not paused under ads");
        warnedOrder_ = true;
        return;
    }
    Input& input = engine.input();
    if (covers && !covering_) BeginCover(input);
    covering_ = true;
    if (covers) HandleKeys(input, *overlay);
    // Pointers of this frame reach the ad before the rest is hidden.
    if (UiSystem* ui = engine.Get<UiSystem>()) ui->ProcessPointers(engine);

    // Copied after pointer routing, so what the routing did to the Input is kept. Screen size and
    // mouse position carry over to the idle copy, so code reading them sees no jump.
    held_ = input;
    Input idle;
    idle.screenSize = input.screenSize;
    idle.SetMousePosition(input.mousePosition());
    idle.cursorLocked = false;
    idle.cursorVisible = true;
    input = idle;
    swapped_ = true;
}

void AdScreen::LateFrame(Engine& engine) {
    Input& input = engine.input();
    // The real Input must be back before the cursor is changed below; putting it back later would
    // overwrite those cursor settings.
    if (swapped_) {
        input = held_;
        held_ = Input{};
        swapped_ = false;
    }
    Refresh(true);
    AdOverlay* overlay = Overlay();
    if (overlay && overlay->coversGame()) {
        // An ad opened during this frame's game code starts its cover here; input is swapped from
        // the next PollEvents on.
        if (!covering_) BeginCover(input);
        covering_ = true;
        input.cursorLocked = false;
        input.cursorVisible = true;
    } else if (covering_) {
        EndCover(input);
        covering_ = false;
    }
}

}  // namespace rs
