#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (multisampled when the display offers
// it), resizable, with fullscreen toggling, vsync and a frame-rate cap applied in Present().
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/render/ShaderSource.h"

struct SDL_Window;

namespace rs {

struct WindowSettings {
    std::string title = "Roadside";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool hidden = false;
    bool vsync = true;
    int targetFrameRate = 0;  // 0 = uncapped (vsync alone paces)
    // The window's own multisampling; the renderer multisamples its 3D view itself when the
    // graphics quality asks for it, so a software rasteriser never pays for it.
    int msaaSamples = 0;
    // An OpenGL ES 3.0 context instead of desktop 3.3 core (phones; also proves our shaders
    // stay inside the ES subset).
    bool gles = false;
};

// The largest size of the same shape as `wanted` that fits inside `room` (a display's usable
// area); `wanted` itself when it already fits or the room is unknown (zero).
glm::ivec2 FitInside(glm::ivec2 wanted, glm::ivec2 room);

class Window {
public:
    // What the caller prints before exiting when Create fails.
    static constexpr const char* kNoDisplayMessage = "no display found: run under a display server, or with --headless";

    // Null when SDL video cannot start or no window/context can be made (the reason is logged).
    static std::unique_ptr<Window> Create(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }
    std::uint32_t Id() const;
    glm::ivec2 Size() const;          // window units (what pointer events report)
    glm::ivec2 DrawableSize() const;  // framebuffer pixels
    GlslDialect Dialect() const { return gles_ ? GlslDialect::Es300 : GlslDialect::Core330; }
    void MakeCurrent();

    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    bool IsFullscreen() const;
    void SetVsync(bool on);
    bool Vsync() const { return vsync_; }
    // Frames per second to cap at; 0 or less removes the cap.
    void SetTargetFrameRate(int fps);
    int TargetFrameRate() const { return targetFps_; }
    void SetTitle(std::string_view title);

    // Swaps buffers, then sleeps out the rest of the frame when a frame-rate cap is set.
    void Present();

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool vsync_ = false;
    int targetFps_ = 0;
    std::chrono::steady_clock::time_point nextFrame_{};
};

}  // namespace rs
