/*
 * Connects the engine's frame to the window: polling feeds input and the UI, and rendering turns
 * the scene into calls on the renderer. Install builds the window, renderer, capture service and
 * UI in that order, then applies the saved quality. Render and CapturePng share Record, which
 * refreshes the cached component lists, copies the environment and light, queues the 3D view and
 * ends with the UI. Record only queues work; EndFrame or RenderOffscreen does the drawing.
 */
#include "platform/render/RenderModule.h"

#include "platform/engine/DebugLines.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <utility>

#include <fmt/chrono.h>

#include "platform/capture/ScreenCapture.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/Billboards.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WindowCapture.h"
#include "platform/ui/UiSystem.h"

namespace rs {

RenderModule* RenderModule::Install(Engine& engine, const WindowSettings& settings) {
    auto window = Window::Create(settings);
    if (!window) return nullptr;
    // The renderer needs a current GL context, so the window has to exist first. If this fails,
    // the window is released on return and nothing has been added to the engine.
    auto renderer = Renderer::Create(window->Dialect());
    if (!renderer) {
        Log::Error("render: the renderer does not start on this display");
        return nullptr;
    }
    auto& module = engine.Add(std::unique_ptr<RenderModule>(new RenderModule(std::move(window), std::move(renderer))));
    engine.Add<ScreenCapture>(std::make_unique<WindowCapture>(engine, module));
    // Added after this module, the UI lays out and takes the pointers right after the pump.
    module.uiPollsAfterPump_ = engine.Get<UiSystem>() == nullptr;
    UiSystem::Of(engine);
    // Gives input a screen size before the first pump, so code that runs earlier does not lay out
    // against an unset one.
    engine.input().screenSize = glm::vec2(module.window().DrawableSize());
    module.ApplySavedQuality(engine);
    return &module;
}

namespace {

// Returns nothing both for an absent key and for an unknown name, so callers need one fallback;
// only the unknown name is logged.
std::optional<GraphicsQuality> SavedQuality(Engine& engine) {
    PreferenceStore& prefs = PrefsService::Of(engine).store;
    if (!prefs.HasKey(RenderModule::kQualityKey)) return std::nullopt;
    const std::string name = prefs.GetString(RenderModule::kQualityKey);
    std::optional<GraphicsQuality> q = GraphicsQualities::Parse(name);
    if (!q) Log::Warning("render: saved graphics quality '{}' is not Low, Medium or High; choosing automatically", name);
    return q;
}

}  // namespace

GraphicsQuality RenderModule::CurrentQuality(Engine& engine) {
    if (std::optional<GraphicsQuality> q = SavedQuality(engine)) return *q;
    RenderModule* module = engine.Get<RenderModule>();
    return GraphicsQualities::Automatic(module ? module->renderer().SoftwareRasteriser() : true);
}

void RenderModule::ChooseQuality(Engine& engine, GraphicsQuality quality) {
    PrefsService::Of(engine).store.SetString(kQualityKey, GraphicsQualities::Name(quality));
    // The value is saved before it is applied because ApplySavedQuality reads it back from the
    // store.
    if (RenderModule* module = engine.Get<RenderModule>()) module->ApplySavedQuality(engine);
}

void RenderModule::ApplySavedQuality(Engine& engine) {
    const bool software = renderer_->SoftwareRasteriser();
    const GraphicsQuality quality = CurrentQuality(engine);
    // The quality preset is the base and a saved render scale overrides only that one field, so
    // changing quality keeps the user's scale.
    RenderSettings settings = GraphicsQualities::For(quality, software);
    PreferenceStore& prefs = PrefsService::Of(engine).store;
    if (prefs.HasKey(kRenderScaleKey)) {
        const float scale = prefs.GetFloat(kRenderScaleKey);
        // NaN and infinity fail here and are logged below, since NaN also compares unequal to
        // zero; a stored 0 falls through silently and keeps the preset's scale.
        if (std::isfinite(scale) && scale >= 0.25f && scale <= 1.0f) settings.renderScale = scale;
        else if (scale != 0.0f) Log::Warning("render: saved render scale {} is outside 0.25..1; using the quality's own", scale);
    }
    renderer_->SetSettings(settings);
    Log::Info("render: graphics quality {}{}, 3D view at {:.0f}% of the window", GraphicsQualities::Name(quality),
              software ? " (software rasteriser)" : "", settings.renderScale * 100.0f);
}

RenderModule::RenderModule(std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer)
    : window_(std::move(window)), renderer_(std::move(renderer)) {}

void RenderModule::PollEvents(Engine& engine) {
    PumpResult r = pump_.Pump(engine, *window_);
    if (r.toggleFullscreen) window_->ToggleFullscreen();
    if (r.toggleStats) stats_.Toggle();
    if (r.screenshot) {
        auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        Screenshots::Capture(fmt::format("Screenshot {:%Y-%m-%d %H-%M-%S}.png", fmt::localtime(now)), 1);
    }
    // When the UI system was already in the engine at Install, it does not poll after this pump,
    // so layout and pointer handling are run here on the fresh input. Layout goes first so
    // pointers are tested against current positions.
    if (uiPollsAfterPump_) return;
    UiSystem& ui = UiSystem::Of(engine);
    ui.Layout(engine, engine.input().screenSize);
    ui.ProcessPointers(engine);
}

namespace {

// Objects that bring their own blob shadow (cars, the tanker) move, and keep it rather than
// redrawing the shadow map every frame.
bool UnderBlobShadow(const GameObject& o) {
    // Walks from the object up to the root, so a shadow on a car's root also covers its wheels and
    // other child meshes.
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->GetComponent<BlobShadow>()) return true;
    return false;
}

}  // namespace

// Rebuilds the raw component pointers that Record dereferences. They stay usable only while the
// hierarchy version is unchanged, so anything that destroys or disables a component must change
// that version.
void RenderModule::CollectDrawables(Engine& engine) {
    if (drawablesVersion_ == engine.hierarchyVersion()) return;
    meshes_.clear();
    shadows_.clear();
    billboardSources_.clear();
    cameras_.clear();
    light_ = nullptr;
    engine.VisitObjects(false, [&](GameObject& o) {
        for (Camera* c : o.GetComponents<Camera>())
            if (c->enabled()) cameras_.push_back(c);
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            Component* comp = c.get();
            // The chain puts a component in at most one list. The first enabled Light met becomes
            // the sun and later ones are ignored.
            if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
                meshes_.push_back({mr, UnderBlobShadow(o)});
            } else if (auto* bb = dynamic_cast<BillboardSource*>(comp)) {
                billboardSources_.push_back(bb);
            } else if (auto* bs = dynamic_cast<BlobShadow*>(comp)) {
                shadows_.push_back(bs);
            } else if (auto* l = dynamic_cast<Light*>(comp); l && !light_) {
                light_ = l;
            }
        }
        return true;
    });
    drawablesVersion_ = engine.hierarchyVersion();
}

void RenderModule::Record(Engine& engine) {
    Renderer& r = *renderer_;
    glm::ivec2 viewport = window_->DrawableSize();
    r.BeginFrame(viewport);
    // The environment is copied afresh each frame, so the light's values written below never leak
    // into environment_; removing the Light brings its own sun back.
    r.Env() = environment_;

    CollectDrawables(engine);
    Camera* camera = Camera::Deepest(cameras_);
    Light* light = light_;
    billboards_.clear();
    // The sources are cached but their billboards are gathered every frame, since particles change
    // without any change to the hierarchy.
    for (const BillboardSource* bb : billboardSources_) bb->CollectBillboards(billboards_);
    if (light) {
        r.Env().sunDirection = light->transform().forward();
        r.Env().sunColor = light->color;
        r.Env().sunIntensity = light->intensity;
        r.Env().shadowCentre = light->shadowCentre;
        r.Env().shadowRadius = light->shadowRadius;
    }
    // Without a camera the 3D part is skipped, while the UI and stats below are still drawn.
    if (camera) {
        // The camera goes to the renderer before any billboard, because DrawBillboard turns its
        // quad to the camera at once and drops it when none is set.
        r.SetCamera(camera->ViewMatrix(), camera->ProjectionMatrix(static_cast<float>(viewport.x) / viewport.y));
        for (const CachedMesh& m : meshes_)
            if (MeshRenderer* mr = m.renderer; mr->mesh)
                r.DrawMesh(*mr->mesh, mr->transform().localToWorldMatrix(), mr->GetMaterial(), mr->castShadows && !m.underBlobShadow);
        if (DebugLines* debug = engine.Get<DebugLines>())
            for (const DebugLines::Line& l : debug->lines()) r.DrawLine(l.a, l.b, l.colour);
        for (BlobShadow* s : shadows_) {
            glm::vec3 p;
            float radius = 0, opacity = 0;
            if (s->Compute(p, radius, opacity)) r.DrawBlobShadow(p, radius, opacity);
        }
        for (const Billboard& b : billboards_) r.DrawBillboard(b.position, b.size, b.colour);
    }
    UiSystem::Of(engine).Draw(engine, r, camera);
    // Recorded last so the stats lie over the rest of the UI.
    stats_.Draw(r);
}

void RenderModule::Render(Engine& engine) {
    window_->MakeCurrent();
    stats_.Tick(engine.time().unscaledDeltaTime);
    Record(engine);
    renderer_->EndFrame();
    window_->Present();
}

bool RenderModule::CapturePng(Engine& engine, const std::string& path, int scale, std::string* error) {
    window_->MakeCurrent();
    // Records the scene again instead of reusing the last frame, so the picture shows the state at
    // the time of the call. Nothing is presented, and the next Render starts by emptying these
    // lists.
    Record(engine);
    Bitmap pixels = renderer_->RenderOffscreen(scale);
    if (pixels.Empty() || !pixels.SavePng(path)) {
        if (error) *error = "the frame could not be drawn off-screen or written (see the log)";
        return false;
    }
    return true;
}

}  // namespace rs
