/*
 * Keeps the first manager alive across scene loads and passes scene changes on to the engine.
 */
#include "core/GameManager.h"
#include "platform/engine/Engine.h"

void GameManager::Awake() {
    // A later copy must leave before the slot is assigned, or Instance would refer to the object
    // being destroyed.
    if (Instance && Instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void GameManager::Start() { Fail = 0; }

void GameManager::ChangeScene(const std::string& sceneName) { engine().scenes().Load(sceneName); }
