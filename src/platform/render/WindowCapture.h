#pragma once
// The screen-capture service of a windowed run: renders the scene off-screen through the
// render module.
#include "platform/capture/ScreenCapture.h"

namespace rs {

class Engine;
class RenderModule;

class WindowCapture : public ScreenCapture {
public:
    WindowCapture(Engine& engine, RenderModule& module) : engine_(engine), module_(module) {}
    bool CapturePng(const std::filesystem::path& file, int scale, std::string* error) override;

private:
    Engine& engine_;
    RenderModule& module_;
};

}  // namespace rs
