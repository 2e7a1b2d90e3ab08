/*
 * Opens scenes by running builders looked up by name in a process-wide registry. Load and
 * LoadAsync only record a request; ApplyPending promotes at most one prepared background load per
 * call and hands the chosen name to Replace, which LoadNow calls directly. Replace swaps in the
 * new scene, tears down the old ones and then builds. The persistent scene sits outside the open
 * list, so Replace leaves it alone.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace rs {
namespace {

// Created on first use, so builders can be registered before a manager exists.
std::map<std::string, SceneManager::Builder>& Registry() {
    static std::map<std::string, SceneManager::Builder> registry;
    return registry;
}

// Frames a background load takes to prepare before it waits for activation.
constexpr int kPrepareFrames = 3;

}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { Registry()[name] = std::move(builder); }

void SceneManager::RegisterPlatformScenes() { Register("Empty", [](Scene&) {}); }

bool SceneManager::IsRegistered(const std::string& name) { return Registry().count(name) > 0; }

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& [name, _] : Registry()) names.push_back(name);
    return names;
}

SceneManager::SceneManager(Engine& engine) : engine_(engine), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    // A scene is open from the start, without running a builder, so active_ has something to point
    // at before the first load.
    scenes_.push_back(std::make_unique<Scene>("Empty"));
    active_ = scenes_.back().get();
}

SceneManager::~SceneManager() = default;

bool SceneManager::Load(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build", name);
        return false;
    }
    // A second Load in the same frame overwrites the first.
    pending_ = name;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    if (!IsRegistered(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build", name);
        return op;  // never completes, as a failed load does not
    }
    async_.push_back(op);
    return op;
}

bool SceneManager::LoadNow(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build", name);
        return false;
    }
    Replace(name);
    return true;
}

Scene& SceneManager::CreateScene(const std::string& name) {
    engine_.TouchHierarchy();
    scenes_.push_back(std::make_unique<Scene>(name));
    active_ = scenes_.back().get();
    return *active_;
}

Scene& SceneManager::activeScene() { return *active_; }

void SceneManager::SetActiveScene(Scene& scene) {
    // A scene that isn't in the open list, such as the persistent one, is ignored, so active_
    // keeps pointing at an open scene.
    for (auto& s : scenes_)
        if (s.get() == &scene) active_ = &scene;
}

std::vector<Scene*> SceneManager::openScenes() const {
    std::vector<Scene*> out{active_};
    for (const auto& s : scenes_)
        if (s.get() != active_) out.push_back(s.get());
    return out;
}

std::vector<Scene*> SceneManager::searchOrder() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    // Scenes own only root objects, so asking to keep a child keeps its whole tree.
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    if (root->scene() == persistent_.get()) return;
    std::unique_ptr<GameObject> owned = root->Detach();
    if (!owned) return;
    engine_.TouchHierarchy();
    root->SetSceneRecursive(persistent_.get());
    persistent_->roots_.push_back(std::move(owned));
}

void SceneManager::ApplyPending() {
    for (auto it = async_.begin(); it != async_.end();) {
        AsyncOperation& op = **it;
        if (op.framesPrepared_ < kPrepareFrames) {
            ++op.framesPrepared_;
            // Progress goes 0.3, 0.6, 0.9 over three calls; if activation is allowed, the third
            // call also completes the operation.
            op.progress = 0.9f * static_cast<float>(op.framesPrepared_) / kPrepareFrames;
        }
        if (op.framesPrepared_ >= kPrepareFrames && op.allowSceneActivation) {
            pending_ = op.scene_;
            op.progress = 1.0f;
            op.isDone = true;
            it = async_.erase(it);
            break;  // one activation per frame; later operations wait
        }
        ++it;
    }
    if (pending_.empty()) return;
    // Cleared before Replace runs, so a Load made during teardown or by the builder is kept for
    // the next ApplyPending.
    const std::string name = std::exchange(pending_, {});
    Replace(name);
}

void SceneManager::TearDown(Scene& scene) {
    while (!scene.roots_.empty()) engine_.DestroyImmediate(scene.roots_.back().get());
}

void SceneManager::Replace(const std::string& name) {
    engine_.TouchHierarchy();
    // The new scene opens first, so anything created while the old ones tear down lands in it.
    std::vector<std::unique_ptr<Scene>> old;
    old.swap(scenes_);
    scenes_.push_back(std::make_unique<Scene>(name));
    active_ = scenes_.back().get();
    for (auto& scene : old) TearDown(*scene);
    old.clear();

    engine_.BeginBuild();
    // Callers have checked that the name is registered; operator[] would otherwise insert an empty
    // builder, and calling that throws.
    Registry()[name](*active_);
    engine_.EndBuild();
    engine_.NotifySceneLoaded(*active_);
}

}  // namespace rs
