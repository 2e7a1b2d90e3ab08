#pragma once
// The hint: the level's target parts glow yellow, then cyan, then go back to their own glow.
#include <vector>

#include <glm/glm.hpp>

#include "core/Game.h"
#include "platform/engine/Routine.h"

struct EyeCheckData {
    // Objects with a mesh renderer: the parts that blink.
    std::vector<Ref<GameObject>> Meshes;
    glm::vec4 emmissionColor{0.0f};
    int index = 0;
};

class EyeCheck : public Component {
public:
    std::vector<Ref<GameObject>> Cars;
    // One per level index.
    std::vector<EyeCheckData> models;

    static constexpr glm::vec4 Yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr glm::vec4 Cyan{0.0f, 1.0f, 1.0f, 1.0f};
    static constexpr float YellowSeconds = 0.2f, CyanSeconds = 0.5f, HoldSeconds = 2.0f;

    void Start() override;
    void EyeCheck1();
    // Flashes still running.
    int Flashing() const { return flashing_; }

private:
    rs::Routine Flash();
    void SetGlow(const glm::vec4* perMesh, const glm::vec4& all);
    const EyeCheckData* Model() const;
    int materialIndex = 0;
    std::vector<glm::vec4> EmmissionColor;
    int flashing_ = 0;
};
