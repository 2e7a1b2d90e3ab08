#pragma once
// Static batching: meshes that never move relative to each other and look the same (equal
// material settings) are merged into one mesh, so a yard of props costs a handful of draws
// instead of hundreds. Each look becomes one MeshRenderer on its own child object.
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"

namespace rs {

class MeshBatch {
public:
    // With `cellSize` > 0 each look is split further into square cells of the parent's XZ plane,
    // each mesh whole into the cell of its centre, so the renderer can leave out the cells
    // outside the view instead of drawing a yard-wide mesh for one prop in sight. A cell's
    // share too small to be worth a draw of its own is drawn with the look's other such shares.
    explicit MeshBatch(float cellSize = 0.0f) : cellSize_(cellSize) {}
    // `toParent` places the mesh in the space of the object Build will put the batch under.
    void Add(const MeshData& mesh, const glm::mat4& toParent, const std::shared_ptr<Material>& material, bool castShadows = true);
    // One child of `parent` per look and cell, all named `name`; the batch is empty afterwards.
    void Build(const std::string& name, GameObject* parent);
    bool Empty() const { return groups_.empty(); }

private:
    struct Group {
        std::shared_ptr<Material> material;
        bool castShadows = true;
        glm::ivec2 cell{0};
        MeshData mesh;
        bool gathered = false;  // the small shares of its look from several cells
    };
    static bool SameLook(const Material& a, const Material& b);
    float cellSize_ = 0.0f;
    std::vector<Group> groups_;
};

}  // namespace rs
