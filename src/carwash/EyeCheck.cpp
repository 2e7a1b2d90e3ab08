/*
 * Flashes the emission colour of the selected level's target meshes as a hint. Start records each
 * mesh's own colour, and every EyeCheck1 call starts a Flash routine that writes yellow, then
 * cyan, then the recorded colours. Model looks the level up again on each call, so LevelSelected
 * should not change between Start and a flash.
 */
#include "carwash/EyeCheck.h"

#include "core/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/render/MeshRenderer.h"

namespace {
// Our renderers carry one material; the glow is its emission colour.
constexpr const char* kGlow = "Emission";

rs::Material* GlowMaterial(const Ref<GameObject>& mesh, int materialIndex) {
    if (!mesh || materialIndex != 0) return nullptr;
    auto* renderer = mesh->GetComponent<rs::MeshRenderer>();
    return renderer ? &renderer->GetMaterial() : nullptr;
}
}  // namespace

const EyeCheckData* EyeCheck::Model() const {
    const int level = GameManager::Instance ? GameManager::Instance->LevelSelected : 0;
    if (level < 0 || static_cast<std::size_t>(level) >= models.size()) return nullptr;
    return &models[static_cast<std::size_t>(level)];
}

void EyeCheck::Start() {
    EmmissionColor.clear();
    const EyeCheckData* m = Model();
    if (!m) {
        Log::Warning("EyeCheck: no hint for this level");
        return;
    }
    materialIndex = m->index;
    for (const Ref<GameObject>& mesh : m->Meshes) {
        rs::Material* material = GlowMaterial(mesh, materialIndex);
        // A mesh with no usable material still gets an entry, which keeps EmmissionColor index for
        // index with Meshes, as SetGlow expects.
        EmmissionColor.push_back(material ? material->GetColor(kGlow) : glm::vec4(0.0f));
    }
}

void EyeCheck::SetGlow(const glm::vec4* perMesh, const glm::vec4& all) {
    const EyeCheckData* m = Model();
    if (!m) return;
    for (std::size_t i = 0; i < m->Meshes.size(); ++i)
        if (rs::Material* material = GlowMaterial(m->Meshes[i], materialIndex))
            material->SetColor(kGlow, perMesh && i < EmmissionColor.size() ? perMesh[i] : all);
}

void EyeCheck::EyeCheck1() { StartCoroutine(Flash()); }

rs::Routine EyeCheck::Flash() {
    // A count rather than a flag, since calls may overlap; each flash holds it for 0.2 + 0.5 + 2.0
    // = 2.7 seconds.
    ++flashing_;
    SetGlow(nullptr, Yellow);
    co_await rs::WaitForSeconds{YellowSeconds};
    SetGlow(nullptr, Cyan);
    co_await rs::WaitForSeconds{CyanSeconds};
    SetGlow(EmmissionColor.data(), glm::vec4(0.0f));
    co_await rs::WaitForSeconds{HoldSeconds};
    --flashing_;
}
