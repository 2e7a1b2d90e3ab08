/*
 * Opens an SDL window with an OpenGL or OpenGL ES context and paces the frames shown in it. Create
 * starts SDL video, makes the window and context, makes that context current, and then applies
 * vsync and the frame cap. The resulting Window owns the SDL window, the context and one start of
 * SDL's video subsystem, which its destructor gives back in reverse order. Present works from
 * nextFrame_, a running deadline that SetTargetFrameRate restarts.
 */
#include "platform/render/Window.h"

#include <string>

#include <algorithm>
#include <thread>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "platform/engine/Log.h"
#include "platform/render/RasteriserThreads.h"

namespace rs {
namespace {

// A window taller or wider than the screen hides the HUD's edges and the buttons on them, so
// an asked-for size shrinks to the display's usable area, keeping its shape.
glm::ivec2 WindowSizeFor(const WindowSettings& s) {
    // At least 1 x 1, which also keeps the divisions in FitInside away from zero.
    const glm::ivec2 wanted{std::max(1, s.width), std::max(1, s.height)};
    SDL_Rect usable{};
    // Fullscreen takes the desktop's size, so there is nothing to fit; if the display cannot
    // report its bounds, the request stands.
    if (s.fullscreen || SDL_GetDisplayUsableBounds(0, &usable) != 0) return wanted;
    const glm::ivec2 fitted = FitInside(wanted, {usable.w, usable.h});
    if (fitted != wanted)
        Log::Info("window: {}x{} does not fit the screen's {}x{}; opening at {}x{}", wanted.x, wanted.y, usable.w, usable.h,
                  fitted.x, fitted.y);
    return fitted;
}

// SDL reads these attributes when it creates the window and context, so they must be set first.
// They persist between calls, which is why a retry with 0 samples has to write both multisample
// values again.
SDL_Window* OpenWindow(const WindowSettings& s, int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, s.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, s.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    const glm::ivec2 size = WindowSizeFor(s);
    return SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
}

}  // namespace

glm::ivec2 FitInside(glm::ivec2 wanted, glm::ivec2 room) {
    if (room.x <= 0 || room.y <= 0 || (wanted.x <= room.x && wanted.y <= room.y)) return wanted;
    // The tighter axis sets the scale for both: 1280 x 720 in a 1000 x 700 room gives min(0.781,
    // 0.972), so 1000 x 562. Truncating rather than rounding keeps the result within the room.
    const double scale = std::min(double(room.x) / wanted.x, double(room.y) / wanted.y);
    return {std::max(1, int(wanted.x * scale)), std::max(1, int(wanted.y * scale))};
}

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
    RasteriserThreads::Prepare();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("window: SDL video does not start: {}", SDL_GetError());
        return nullptr;
    }
    // Without a display server SDL falls back to its off-screen driver, which would run the
    // game where nobody can see it. Only an explicit SDL_VIDEODRIVER may choose that.
    const char* driver = SDL_GetCurrentVideoDriver();
    // std::string may not be built from a null pointer, hence the check.
    const std::string chosen = driver ? driver : "";
    if ((chosen == "offscreen" || chosen == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        Log::Error("window: no display server (SDL fell back to its '{}' driver)", chosen);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // From here the destructor does the clean-up, including SDL_QuitSubSystem; the returns above
    // have no Window yet and must balance SDL_InitSubSystem themselves. The constructor is
    // private, so make_unique cannot call it.
    auto w = std::unique_ptr<Window>(new Window());
    // Multisampling is a nicety: retry without it before giving up on the display.
    for (int samples : {std::max(0, settings.msaaSamples), 0}) {
        w->window_ = OpenWindow(settings, samples);
        if (w->window_) {
            w->context_ = SDL_GL_CreateContext(w->window_);
            if (w->context_) break;
            Log::Warning("window: no {} context with {} samples: {}", settings.gles ? "GL ES 3.0" : "GL 3.3 core", samples, SDL_GetError());
            // The next attempt needs a new window, because the pixel format with its sample count
            // is fixed at creation. The null then tells the check after the loop that this attempt
            // failed.
            SDL_DestroyWindow(w->window_);
            w->window_ = nullptr;
        } else {
            Log::Warning("window: cannot open a window with {} samples: {}", samples, SDL_GetError());
        }
        // With no multisampling requested both entries are 0, and this stops the same attempt from
        // running twice.
        if (samples == 0) break;
    }
    if (!w->window_) {
        Log::Error("window: no {} window could be made", settings.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
        return nullptr;  // the destructor shuts SDL video down again
    }
    w->gles_ = settings.gles;
    // glGetString and the swap interval act on the current context, so this comes before the log
    // line and SetVsync.
    SDL_GL_MakeCurrent(w->window_, w->context_);
    Log::Info("window: {} on {} ({}x{})", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), w->DrawableSize().x, w->DrawableSize().y);
    w->SetVsync(settings.vsync);
    w->SetTargetFrameRate(settings.targetFrameRate);
    return w;
}

// The context goes before its window, and video shuts down last. Either pointer may be null when
// Create gave up partway.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t Window::Id() const { return SDL_GetWindowID(window_); }

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Never below 1 x 1, so callers can divide by it or size a framebuffer from it even if SDL
    // reports zero.
    return {std::max(1, w), std::max(1, h)};
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning("window: cannot {} fullscreen: {}", on ? "enter" : "leave", SDL_GetError());
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one test covers
// both modes.
bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
        Log::Info("window: vsync cannot be turned {} here: {}", on ? "on" : "off", SDL_GetError());
        // The driver refused, so vsync_ records the interval really in force rather than the one
        // asked for.
        vsync_ = SDL_GL_GetSwapInterval() != 0;
        return;
    }
    vsync_ = on;
}

void Window::SetTargetFrameRate(int fps) {
    targetFps_ = std::clamp(fps, 0, 1000);
    // Restarts the schedule, so a deadline left from an earlier cap does not delay or hurry the
    // next frame.
    nextFrame_ = std::chrono::steady_clock::now();
}

void Window::SetTitle(std::string_view title) { SDL_SetWindowTitle(window_, std::string(title).c_str()); }

void Window::Present() {
    SDL_GL_SwapWindow(window_);
    if (targetFps_ <= 0) return;
    using clock = std::chrono::steady_clock;
    auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / targetFps_));
    auto now = clock::now();
    // Deadlines advance by whole periods instead of from the current time, so small delays do not
    // add up. At 50 fps (20 ms), a frame 10 ms late skips its sleep and the next one still aims
    // for the original grid.
    nextFrame_ += period;
    // After a long stall, restart the schedule rather than rushing to catch up.
    if (nextFrame_ < now - period) nextFrame_ = now;
    if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
}

}  // namespace rs
