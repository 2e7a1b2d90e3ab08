#pragma once
// A fixture base for tests that draw through the real GL path into a small fixed-size window
// on the private Xvfb and read the frame back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "render_display_support.h"

namespace rs::test {

// Set ROADSIDE_TEST_ARTIFACTS to a folder to keep the frames for a look.
inline void Keep(const Bitmap& frame, const std::string& name) {
    if (const char* dir = std::getenv("ROADSIDE_TEST_ARTIFACTS")) frame.SavePng((std::filesystem::path(dir) / name).string());
}

class RenderWindowTest : public ::testing::Test {
protected:
    // Skips where no display can give the window; a window the private Xvfb refuses, or
    // shaders that do not compile, fail. Either way `renderer_` stays empty, so SetUp returns.
    void OpenWindow(const char* title, glm::ivec2 size, bool gles = false) {
        std::string why = EnsureDisplay();
        if (!why.empty()) GTEST_SKIP() << why;
        WindowSettings s;
        s.title = title;
        s.width = size.x;
        s.height = size.y;
        s.resizable = false;
        s.vsync = false;
        s.gles = gles;
        window_ = Window::Create(s);
        if (!window_) {
            if (gles) GTEST_SKIP() << "this display offers no OpenGL ES 3.0 context";
            if (OwnsDisplay()) FAIL() << "no GL window on the private Xvfb";
            GTEST_SKIP() << "the display in DISPLAY gives no OpenGL 3.3 core window";
        }
        renderer_ = Renderer::Create(window_->Dialect());
        ASSERT_TRUE(renderer_) << "built-in shaders must compile";
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace rs::test
