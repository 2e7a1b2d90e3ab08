/*
 * Picks a scene by name, refuses one that is not registered, and loads it at once. When the caller
 * asks for a scene other than the default one, the surviving objects are built before the load.
 */
#include "scenes/GameBoot.h"

#include "core/GameManager.h"
#include "core/PersistentDataManager.h"
#include "platform/engine/Engine.h"
#include "scenes/AdObjects.h"

std::string GameBoot::FirstScene() {
    // The order is the preference: with just "GamePlay" and "Sandbox" registered, "GamePlay"
    // opens.
    for (const char* name : {"Start", "GamePlay", "Sandbox"})
        if (SceneManager::IsRegistered(name)) return name;
    return "Empty";
}

void GameBoot::CreateSurvivors() {
    Engine& engine = Engine::Current();
    engine.BeginBuild();
    if (!GameManager::Instance) GameObject::Create("GameManager")->AddComponent<GameManager>();
    if (!PersistentDataManager::instance) GameObject::Create("PersistentDataManager")->AddComponent<PersistentDataManager>();
    AdObjects::Create(/*withConsentCheck=*/false);
    engine.EndBuild();
}

bool GameBoot::Open(Engine& engine, const std::string& scene) {
    const std::string name = scene.empty() ? FirstScene() : scene;
    if (!SceneManager::IsRegistered(name)) {
        std::string known;
        for (const auto& n : SceneManager::RegisteredNames()) known += (known.empty() ? "" : ", ") + n;
        Log::Error("There is no scene called '{}' (scenes: {})", name, known);
        return false;
    }
    // Naming the default scene explicitly skips this too, since that scene leaves the survivors
    // itself.
    if (!scene.empty() && name != FirstScene()) CreateSurvivors();
    return engine.scenes().LoadNow(name);
}
