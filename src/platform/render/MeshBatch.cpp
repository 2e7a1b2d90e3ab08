/*
 * Collects meshes into groups that share a look, shadow setting and grid cell, then turns the
 * groups into child objects with one renderer apiece. Add bakes the transform into the vertices at
 * once, so later changes to the source mesh have no effect. Build first joins the small groups of
 * a look across cells, then creates the objects and empties the batch.
 */
#include "platform/render/MeshBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

// Textures are compared by pointer, the rest by value. Extra named colours are not compared, and a
// merged group keeps the material that was added first.
bool MeshBatch::SameLook(const Material& a, const Material& b) {
    return a.BaseColor() == b.BaseColor() && a.Emission() == b.Emission() && a.GetTexture() == b.GetTexture() &&
           a.flatShading == b.flatShading && a.unlit == b.unlit && a.doubleSided == b.doubleSided && a.specular == b.specular &&
           a.reflectivity == b.reflectivity;
}

void MeshBatch::Add(const MeshData& mesh, const glm::mat4& toParent, const std::shared_ptr<Material>& material, bool castShadows) {
    if (!material || mesh.Empty()) return;
    glm::ivec2 cell{0};
    // The midpoint of the two transformed corners is the box's transformed centre, even under
    // rotation. Floor keeps cells equally wide across zero: with cells of 10, a centre at x = -3
    // falls in cell -1 and one at 12 in cell 1.
    if (cellSize_ > 0.0f) {
        const glm::vec3 a = glm::vec3(toParent * glm::vec4(mesh.BoundsMin(), 1.0f));
        const glm::vec3 b = glm::vec3(toParent * glm::vec4(mesh.BoundsMax(), 1.0f));
        const glm::vec3 centre = (a + b) * 0.5f;
        cell = {static_cast<int>(std::floor(centre.x / cellSize_)), static_cast<int>(std::floor(centre.z / cellSize_))};
    }
    for (Group& g : groups_)
        if (g.cell == cell && g.castShadows == castShadows && SameLook(*g.material, *material)) {
            g.mesh.Append(mesh, toParent);
            return;
        }
    groups_.push_back({material, castShadows, cell, {}, false});
    groups_.back().mesh.Append(mesh, toParent);
}

void MeshBatch::Build(const std::string& name, GameObject* parent) {
    // A draw costs about as much as sixty small triangles (on a software renderer): a cell's
    // share of a look smaller than that is not worth leaving out on its own, so the small
    // shares of a look go together.
    constexpr std::size_t kWorthACell = 64;
    std::vector<Group> kept;
    for (Group& g : groups_) {
        const bool small = cellSize_ > 0.0f && g.mesh.TriangleCount() < kWorthACell;
        // The cell is left out of this test on purpose. Shares of 40, 50 and 200 triangles of one
        // look give two groups: the first is kept as gathered, the second joins it to make 90, and
        // the third stands alone.
        auto rest = std::find_if(kept.begin(), kept.end(), [&](const Group& k) {
            return small && k.gathered && k.castShadows == g.castShadows && SameLook(*k.material, *g.material);
        });
        if (rest != kept.end()) {
            rest->mesh.Append(g.mesh);
            continue;
        }
        g.gathered = small;
        kept.push_back(std::move(g));
    }
    for (Group& g : kept) {
        GameObject* o = GameObject::Create(name, parent);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Create(std::move(g.mesh), name);
        r->material = g.material;
        r->castShadows = g.castShadows;
    }
    groups_.clear();
}

}  // namespace rs
