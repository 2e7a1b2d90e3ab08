#pragma once
// Building blocks of the GamePlay scene's props: coloured procedural meshes, with or without
// a box collider, signs with text, and empty marker objects for places.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/Game.h"
#include "platform/render/MeshBatch.h"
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

// While one lives, the static meshes the builders give it are merged by look into a few draws;
// at its end they become `name` children of `under` (or of a new root `name` at the origin).
// Scopes nest: the innermost one collects.
class PropBatch {
public:
    explicit PropBatch(std::string name, GameObject* under = nullptr, float cellSize = 0.0f);
    ~PropBatch();
    PropBatch(const PropBatch&) = delete;
    PropBatch& operator=(const PropBatch&) = delete;
    // The innermost live scope, or nullptr.
    static PropBatch* Current() { return current_; }
    // `toUnder` places the mesh in the space of the object the batch is built under.
    void Add(const rs::MeshData& mesh, const glm::mat4& toUnder, const std::shared_ptr<rs::Material>& material, bool castShadows = true) {
        batch_.Add(mesh, toUnder, material, castShadows);
    }
    GameObject* Under() const { return under_; }

private:
    static inline PropBatch* current_ = nullptr;
    PropBatch* outer_;
    std::string name_;
    GameObject* under_;
    rs::MeshBatch batch_;
};
