#include "platform/render/MeshBatch.h"

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

bool MeshBatch::SameLook(const Material& a, const Material& b) {
    return a.BaseColor() == b.BaseColor() && a.Emission() == b.Emission() && a.GetTexture() == b.GetTexture() &&
           a.flatShading == b.flatShading && a.unlit == b.unlit && a.doubleSided == b.doubleSided && a.specular == b.specular &&
           a.reflectivity == b.reflectivity;
}

void MeshBatch::Add(const MeshData& mesh, const glm::mat4& toParent, const std::shared_ptr<Material>& material, bool castShadows) {
    if (!material || mesh.Empty()) return;
    for (Group& g : groups_)
        if (g.castShadows == castShadows && SameLook(*g.material, *material)) {
            g.mesh.Append(mesh, toParent);
            return;
        }
    groups_.push_back({material, castShadows, {}});
    groups_.back().mesh.Append(mesh, toParent);
}

void MeshBatch::Build(const std::string& name, GameObject* parent) {
    for (Group& g : groups_) {
        GameObject* o = GameObject::Create(name, parent);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Create(std::move(g.mesh), name);
        r->material = g.material;
        r->castShadows = g.castShadows;
    }
    groups_.clear();
}

}  // namespace rs
