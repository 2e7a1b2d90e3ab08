#pragma once
// Building blocks of the GamePlay scene's props: coloured procedural meshes, with or without
// a box collider, signs with text, and empty marker objects for places.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/Game.h"
#include "platform/render/MeshData.h"

namespace rs {
class Material;
class Text;
}

class GamePlayProps {
public:
    static std::shared_ptr<rs::Material> Paint(const glm::vec3& colour, float emission = 0.0f);
    // A mesh at a local position and rotation (degrees) under `parent`.
    static GameObject* Shape(const std::string& name, GameObject* parent, const rs::MeshData& mesh,
                             std::shared_ptr<rs::Material> material, const glm::vec3& position,
                             const glm::vec3& eulerDegrees = glm::vec3(0.0f));
    // A box mesh with a matching box collider (unless `solid` is false).
    static GameObject* Block(const std::string& name, GameObject* parent, const glm::vec3& position, const glm::vec3& size,
                             const glm::vec3& colour, bool solid = true);
    // An empty object marking a place.
    static GameObject* Place(const std::string& name, GameObject* parent, const glm::vec3& position,
                             const glm::vec3& eulerDegrees = glm::vec3(0.0f));
    // A one-line sign in the world, `size` metres, readable from the side its +z faces.
    static rs::Text* WorldText(const std::string& name, GameObject* parent, const glm::vec3& position, float yaw,
                               glm::vec2 size, const std::string& text, float fontSize, glm::vec4 colour, bool bold = true);
};
