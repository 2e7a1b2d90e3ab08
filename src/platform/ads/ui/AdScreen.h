#pragma once
// Puts the ad stand-ins' overlay on screen in every scene, and pauses the game under a
// full-screen ad or the consent form.
//
// The screen is one canvas that survives scene loads (`AdCanvas`, sorted above every other
// canvas), made when the module is installed and again if a teardown of every scene takes it.
// While the overlay covers the game, game code reads an idle Input (no keys, buttons, axes,
// touches, pointer events or motion) from the end of this module's event step to the end of
// the frame; the real state is put back before it ends, so nothing held is lost and nothing
// stale fires afterwards. The frame in which a cover ends is still paused, so the press that
// closed it never reaches the game. The cursor is freed while covered and restored after.
// Escape or gamepad B closes an ad once its close button is there, and declines the consent
// form; Left/Right then Enter or gamepad A chooses on the form.
//
// Install it after the window module and the UI system, so that it reads each frame's events
// after they are pumped and routed (the executable installs it with the ad objects, after the
// window). Installed before either, it keeps drawing but does not pause input, and says so once.
// Without a UI system (headless) pointers reach nothing; the protocol clicks buttons by path.
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace rs {

class AdCanvas;
class AdOverlay;

class AdScreen : public EngineModule {
public:
    static constexpr const char* kCanvasName = "AdCanvas";

    // The engine's ad screen, installed on first use.
    static AdScreen& Of(Engine& engine);
    explicit AdScreen(Engine& engine);

    // The canvas, made again when it has been destroyed; null without a running engine.
    AdCanvas* canvas();
    // The first network's status line, shown small in a corner.
    void SetStatusText(const std::string& text);
    const std::string& statusText() const { return status_; }
    // Game code is reading an idle Input this frame.
    bool pausingInput() const { return swapped_; }

    void PollEvents(Engine& engine) override;
    void LateFrame(Engine& engine) override;

private:
    AdOverlay* Overlay();
    void Refresh(bool create);
    void HandleKeys(Input& input, AdOverlay& overlay);
    void BeginCover(Input& input);
    void EndCover(Input& input);

    Engine& engine_;
    Ref<AdCanvas> canvas_;
    AdOverlay* hooked_ = nullptr;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    Input held_;
    bool swapped_ = false;
    bool covering_ = false;
    bool savedCursorLocked_ = false;
    bool savedCursorVisible_ = true;
    float lastHorizontal_ = 0.0f;
    bool windowAtInstall_ = false;
    bool uiAtInstall_ = false;
    bool warnedOrder_ = false;
    std::string status_;
};

}  // namespace rs
