#include "platform/render/RenderModule.h"

#include "platform/engine/DebugLines.h"

#include <chrono>
#include <ctime>

#include <fmt/chrono.h>

#include "platform/capture/ScreenCapture.h"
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
    auto renderer = Renderer::Create(window->Dialect());
    if (!renderer) {
        Log::Error("render: the renderer does not start on this display");
        return nullptr;
    }
    auto& module = engine.Add(std::unique_ptr<RenderModule>(new RenderModule(std::move(window), std::move(renderer))));
    engine.Add<ScreenCapture>(std::make_unique<WindowCapture>(engine, module));
    UiSystem::Of(engine);
    engine.input().screenSize = glm::vec2(module.window().DrawableSize());
    return &module;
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
    UiSystem& ui = UiSystem::Of(engine);
    ui.Layout(engine, engine.input().screenSize);
    ui.ProcessPointers(engine);
}

void RenderModule::Record(Engine& engine) {
    Renderer& r = *renderer_;
    glm::ivec2 viewport = window_->DrawableSize();
    r.BeginFrame(viewport);
    r.Env() = environment_;

    Camera* camera = Camera::Active(engine);
    Light* light = nullptr;
    std::vector<MeshRenderer*> meshes;
    std::vector<BlobShadow*> shadows;
    std::vector<Billboard> billboards;
    engine.VisitObjects(false, [&](GameObject& o) {
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            Component* comp = c.get();
            if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
                if (mr->mesh) meshes.push_back(mr);
            } else if (auto* bb = dynamic_cast<BillboardSource*>(comp)) {
                bb->CollectBillboards(billboards);
            } else if (auto* bs = dynamic_cast<BlobShadow*>(comp)) {
                shadows.push_back(bs);
            } else if (auto* l = dynamic_cast<Light*>(comp); l && !light) {
                light = l;
            }
        }
        return true;
    });
    if (light) {
        r.Env().sunDirection = light->transform().forward();
        r.Env().sunColor = light->color;
        r.Env().sunIntensity = light->intensity;
    }
    if (camera) {
        r.SetCamera(camera->ViewMatrix(), camera->ProjectionMatrix(static_cast<float>(viewport.x) / viewport.y));
        for (MeshRenderer* mr : meshes) r.DrawMesh(*mr->mesh, mr->transform().localToWorldMatrix(), mr->GetMaterial());
        if (DebugLines* debug = engine.Get<DebugLines>())
            for (const DebugLines::Line& l : debug->lines()) r.DrawLine(l.a, l.b, l.colour);
        for (BlobShadow* s : shadows) {
            glm::vec3 p;
            float radius = 0, opacity = 0;
            if (s->Compute(p, radius, opacity)) r.DrawBlobShadow(p, radius, opacity);
        }
        for (const Billboard& b : billboards) r.DrawBillboard(b.position, b.size, b.colour);
    }
    UiSystem::Of(engine).Draw(engine, r, camera);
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
    Record(engine);
    Bitmap pixels = renderer_->RenderOffscreen(scale);
    if (pixels.Empty() || !pixels.SavePng(path)) {
        if (error) *error = "the frame could not be drawn off-screen or written (see the log)";
        return false;
    }
    return true;
}

}  // namespace rs
