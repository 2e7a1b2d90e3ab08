#pragma once
// The window's part of the frame: pumps SDL events into Input at step 1 (F11 fullscreen,
// F3 stats, F12 screenshot), and at step 7 draws the active camera's view (meshes, blob
// shadows, the sun from the first Light) and then the UI. Installs the screen-capture service
// that screenshots go through.
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/SdlEventPump.h"
#include "platform/render/Billboards.h"
#include "platform/render/Environment.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Renderer.h"
#include "platform/render/StatsOverlay.h"
#include "platform/render/Window.h"

namespace rs {

class BlobShadow;
class Camera;
class Light;
class MeshRenderer;

class RenderModule : public EngineModule {
public:
    // Opens the window and renderer and adds the module (and the UI system) to the engine.
    // Null when there is no display; the caller prints Window::kNoDisplayMessage and exits.
    static RenderModule* Install(Engine& engine, const WindowSettings& settings);

    void PollEvents(Engine& engine) override;
    void Render(Engine& engine) override;

    // Draws the current scene off-screen at `scale` times the window and writes a PNG.
    bool CapturePng(Engine& engine, const std::string& path, int scale, std::string* error);

    Window& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }
    StatsOverlay& stats() { return stats_; }
    // Sky, fog and ambient for every frame; a Light in the scene replaces the sun.
    Environment& environment() { return environment_; }

    // The saved "GraphicsQuality" ("Low", "Medium", "High"; automatic when absent) and
    // "RenderScale" (a share of the window, 0 or absent = the quality's own).
    static constexpr const char* kQualityKey = "GraphicsQuality";
    static constexpr const char* kRenderScaleKey = "RenderScale";
    // The quality in force: the saved one, else the automatic choice for this renderer
    // (headless, a software renderer is assumed).
    static GraphicsQuality CurrentQuality(Engine& engine);
    // Saves the choice and applies it to the window's renderer when there is one.
    static void ChooseQuality(Engine& engine, GraphicsQuality quality);
    // Reads the saved settings into the renderer; a bad saved value is logged and ignored.
    void ApplySavedQuality(Engine& engine);

private:
    RenderModule(std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer);
    void Record(Engine& engine);
    void CollectDrawables(Engine& engine);

    // What the scene draws, in hierarchy order, found again only after the hierarchy changed
    // (any creation, destruction, activation, enabling or parenting), not by a walk per frame.
    struct CachedMesh {
        MeshRenderer* renderer;
        bool underBlobShadow;
    };
    std::vector<CachedMesh> meshes_;
    std::vector<BlobShadow*> shadows_;
    std::vector<const BillboardSource*> billboardSources_;
    std::vector<Camera*> cameras_;
    Light* light_ = nullptr;
    std::uint64_t drawablesVersion_ = 0;
    std::vector<Billboard> billboards_;  // this frame's, storage kept
    bool uiPollsAfterPump_ = false;

    std::unique_ptr<Window> window_;  // first: the GL context outlives the renderer
    std::unique_ptr<Renderer> renderer_;
    SdlEventPump pump_;
    StatsOverlay stats_;
    Environment environment_;
};

}  // namespace rs
