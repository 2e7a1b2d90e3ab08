#pragma once
// The F3 overlay: frames per second and frame time averaged over half a second, and the draw
// calls of the last frame, in the top-left corner.
#include "platform/render/Renderer.h"

namespace rs {

class StatsOverlay {
public:
    void Toggle() { visible_ = !visible_; }
    void SetVisible(bool v) { visible_ = v; }
    bool Visible() const { return visible_; }
    // Real (unscaled) seconds the last frame took.
    void Tick(float frameSeconds);
    float Fps() const { return fps_; }
    float FrameMs() const { return frameMs_; }
    // Records the panel into the renderer's frame (after everything else it should cover).
    void Draw(Renderer& r) const;

private:
    bool visible_ = false;
    float accumulated_ = 0;
    int frames_ = 0;
    float fps_ = 0, frameMs_ = 0;
};

}  // namespace rs
