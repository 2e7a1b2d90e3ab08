#pragma once
// Static batching: meshes that never move relative to each other and look the same (equal
// material settings) are merged into one mesh, so a yard of props costs a handful of draws
// instead of hundreds. Each look becomes one MeshRenderer on its own child object.
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"

namespace rs {

class MeshBatch {
public:
    // `toParent` places the mesh in the space of the object Build will put the batch under.
    void Add(const MeshData& mesh, const glm::mat4& toParent, const std::shared_ptr<Material>& material, bool castShadows = true);
    // One child of `parent` per look, all named `name`; the batch is empty afterwards.
    void Build(const std::string& name, GameObject* parent);
    bool Empty() const { return groups_.empty(); }

private:
    struct Group {
        std::shared_ptr<Material> material;
        bool castShadows = true;
        MeshData mesh;
    };
    static bool SameLook(const Material& a, const Material& b);
    std::vector<Group> groups_;
};

}  // namespace rs
