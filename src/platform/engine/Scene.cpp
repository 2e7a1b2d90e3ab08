/*
 * Destroys a scene's roots here, where GameObject is complete, and finds a root by exact name.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"

namespace rs {

Scene::~Scene() = default;

GameObject* Scene::FindRoot(const std::string& name) const {
    for (const auto& r : roots_)
        if (r->name == name) return r.get();
    return nullptr;
}

}  // namespace rs
