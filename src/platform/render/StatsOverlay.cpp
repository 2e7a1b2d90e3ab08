/*
 * Averages frame times into a frame rate and shows it with the renderer's draw counts on a small
 * panel. Tick fills the averages that Draw only reads, and it counts even while the panel is
 * hidden, so the figures are ready when it is shown.
 */
#include "platform/render/StatsOverlay.h"

#include <cmath>

#include <fmt/format.h>

namespace rs {

void StatsOverlay::Tick(float dt) {
    if (!std::isfinite(dt) || dt < 0) return;
    accumulated_ += dt;
    ++frames_;
    // Until the first half-second average, show the latest frame so the panel never reads 0.
    if (fps_ == 0.0f && dt > 0.0f) {
        fps_ = 1.0f / dt;
        frameMs_ = dt * 1000.0f;
    }
    // 30 frames over 0.5 s give 60 fps and 16.7 ms.
    if (accumulated_ >= 0.5f) {
        fps_ = frames_ / accumulated_;
        frameMs_ = accumulated_ * 1000.0f / frames_;
        accumulated_ = 0;
        frames_ = 0;
    }
}

void StatsOverlay::Draw(Renderer& r) const {
    if (!visible_) return;
    const RenderStats& s = r.Stats();
    std::string text = fmt::format("{:.0f} fps  {:.1f} ms\n{} draw calls  {} tris", fps_, frameMs_, s.drawCalls, s.triangles);
    TextStyle style;
    style.size = 18;
    style.bold = true;
    style.color = {1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec2 size = r.MeasureText(text, style);
    r.DrawRect({8, 8, size.x + 20, size.y + 14}, {0.05f, 0.07f, 0.10f, 0.72f}, 8);
    r.DrawText(text, {18, 15, size.x + 4, size.y}, style);
}

}  // namespace rs
