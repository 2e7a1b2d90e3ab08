#pragma once
// Scenes built by named builders. Load replaces the open scenes at the end of the frame;
// LoadAsync prepares a scene and holds its activation until released. Objects marked to
// survive loads live in the persistent scene "DontDestroyOnLoad".
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"

namespace rs {

class Engine;

class AsyncOperation {
public:
    float progress = 0.0f;  // stops at 0.9 while activation is held
    bool isDone = false;
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    int framesPrepared_ = 0;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Builders are registered by explicit calls at start-up: RegisterPlatformScenes, then the
    // game's own. Registering a name again replaces its builder.
    static void Register(const std::string& name, Builder builder);
    // The platform's own scenes: "Empty".
    static void RegisterPlatformScenes();
    static bool IsRegistered(const std::string& name);
    static std::vector<std::string> RegisteredNames();

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Replaces every open scene but the persistent one at the end of this frame.
    bool Load(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name);
    // Opens the named scene now, replacing the others (engine start-up and tests).
    bool LoadNow(const std::string& name);
    // An additive empty scene created at run time; it becomes the active scene.
    Scene& CreateScene(const std::string& name);

    Scene& activeScene();
    void SetActiveScene(Scene& scene);
    Scene& persistentScene() { return *persistent_; }
    // Open scenes, the active one first; the persistent scene is not listed.
    std::vector<Scene*> openScenes() const;
    // Every scene whose objects are live, persistent scene last: the search order.
    std::vector<Scene*> searchOrder() const;
    void DontDestroyOnLoad(GameObject& object);

    // Called by the engine at the end of a frame.
    void ApplyPending();
    bool HasPending() const { return !pending_.empty(); }

private:
    void Replace(const std::string& name);
    void TearDown(Scene& scene);
    friend class Engine;
    Engine& engine_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // open scenes in the order they opened
    Scene* active_ = nullptr;
    std::unique_ptr<Scene> persistent_;
    std::string pending_;
    std::vector<std::shared_ptr<AsyncOperation>> async_;
};

}  // namespace rs
