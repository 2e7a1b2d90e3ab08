#pragma once
// The level mode's records: what one washing level places and counts.
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/Game.h"
#include "platform/render/Bitmap.h"

// Where something stands, in world space.
struct Place {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct LevelMode1 {
    Place PlayerPos;
    std::vector<Ref<GameObject>> Envoirment;
    // Each carries a change counter; together they make the level's cleanliness.
    std::vector<Ref<GameObject>> Objects_Counter;
    float DesiredAccuracyLevel = 0.0f;
    float AccuracyMultiple = 1.0f;
    std::shared_ptr<const rs::Bitmap> CustomTexture;
};

// Kept for other washing modes; no level uses them yet.
struct LevelMode2 {
    Place PlayerPos;
    float time = 0.0f;
    std::vector<Ref<GameObject>> Envoirment;
};
using LevelMode3 = LevelMode2;
struct LevelInfo {
    Place playerPosition;
    Ref<GameObject> LevelObject;
};
