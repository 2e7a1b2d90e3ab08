/*
 * Keeps the scene tree consistent while objects are built, switched on or off and moved. Each
 * object is owned through a unique_ptr in its parent's children_ or its scene's roots_, and
 * Transforms keep a parallel list of raw child pointers that must change with it. Moves and
 * activity changes first bring the links and the cached activeInHierarchy_ up to date, and only
 * then let the Engine react.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace rs {

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    return Engine::Current().CreateObject(name, parent);
}

// The Transform bypasses Attach, so the Engine is not told about it; its lifecycle flags are set
// by hand to mark it as already woken, enabled and started.
GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->awoken_ = true;
    t->enableCalled_ = true;
    t->started_ = true;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children and components die with their owner; their Refs read empty from here on.
    children_.clear();
    components_.clear();
}

// The back pointer and the stored component come before the Engine call, which can then reach the
// owner. The reference stays valid because moving a unique_ptr does not move the component.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    Engine::Current().OnComponentAttached(c);
}

void GameObject::RefreshActiveInHierarchy() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // An unchanged result ends the descent, since descendants depend on nothing else above them. A
    // child with activeSelf_ false stays inactive when its parent turns on, so its subtree is
    // skipped.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    Engine::Current().TouchHierarchy();
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    // The whole subtree reads its new state before any OnEnable / OnDisable runs.
    RefreshActiveInHierarchy();
    // Under an inactive parent only the object's own flag changes; its effective state was and
    // stays false, so there is nothing to announce.
    if (parentActive) Engine::Current().OnActivationChanged(*this, active);
}

// "A/B" takes "A" from offset 0, then "B" from offset 2. The first child with a matching name wins
// at each level without backtracking: if two children are called "A" and only the second holds
// "B", the result is null.
GameObject* GameObject::FindChild(const std::string& path) const {
    const GameObject* current = this;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name == part) {
                next = child.get();
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

// Hands ownership to the caller, who must store the pointer or the object is freed. Null means no
// list held it. scene_ is left set, and SetParent relies on that to make an object a root.
std::unique_ptr<GameObject> GameObject::Detach() {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
        auto& mirror = parent_->transform_->children_;
        mirror.erase(std::remove(mirror.begin(), mirror.end(), transform_), mirror.end());
    } else if (scene_) {
        list = &scene_->roots_;
    }
    std::unique_ptr<GameObject> owned;
    if (list) {
        auto it = std::find_if(list->begin(), list->end(), [this](const auto& p) { return p.get() == this; });
        if (it != list->end()) {
            owned = std::move(*it);
            list->erase(it);
        }
    }
    parent_ = nullptr;
    return owned;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too. A
    // cycle would leave objects owning each other, cut off from the scene.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Warning("Cannot parent '{}' under its own descendant '{}'", name, parent->name);
            return;
        }
    const bool wasActive = activeInHierarchy();
    // World values are read while the old parent is still linked, to be restored after the move.
    const glm::vec3 pos = transform_->position();
    const glm::quat rot = transform_->rotation();
    const glm::vec3 scale = transform_->lossyScale();

    std::unique_ptr<GameObject> self = Detach();
    if (!self) return;
    Engine::Current().TouchHierarchy();
    if (parent) {
        parent_ = parent;
        SetSceneRecursive(parent->scene_);
        parent->transform_->children_.push_back(transform_);
        parent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    RefreshActiveInHierarchy();
    if (worldPositionStays) {
        transform_->SetPosition(pos);
        transform_->SetRotation(rot);
        const glm::vec3 parentScale = parent ? parent->transform_->lossyScale() : glm::vec3(1.0f);
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5. The 1e-6 floor
        // avoids dividing by zero.
        transform_->localScale = scale / glm::max(parentScale, glm::vec3(1e-6f));
    }
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive && !destroyPending_) Engine::Current().OnActivationChanged(*this, nowActive);
}

}  // namespace rs
