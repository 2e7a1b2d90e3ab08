#pragma once
// Lines that diagnostic components draw for one frame; the renderer shows them, a headless
// run just lets them go. Cleared at the end of every frame.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"

namespace rs {

class DebugLines : public EngineModule {
public:
    struct Line {
        glm::vec3 a, b;
        glm::vec4 colour;
    };
    static DebugLines& Of(Engine& engine);
    static void Draw(const glm::vec3& a, const glm::vec3& b, const glm::vec4& colour) {
        Of(Engine::Current()).lines_.push_back({a, b, colour});
    }
    const std::vector<Line>& lines() const { return lines_; }
    // Runs after the frame has been drawn.
    void Render(Engine&) override { lines_.clear(); }

private:
    std::vector<Line> lines_;
};

}  // namespace rs
