/*
 * Builds a new object tree by running the stored builder on a fresh root between BeginBuild and
 * EndBuild, then places that root if a pose was given.
 */
#include "platform/engine/Template.h"

#include "platform/engine/Engine.h"

namespace rs {

GameObject* Template::Build(Transform* parent, const glm::vec3* position, const glm::quat* rotation) const {
    // A default-constructed template has neither builder nor counter, so this check also guards
    // the dereference of copies_ below.
    if (!build_) return nullptr;
    Engine& engine = Engine::Current();
    // The counter sits behind a shared_ptr, so copies of one Template value number their instances
    // together.
    const int n = (*copies_)++;
    const std::string copyName = n == 0 ? name_ : name_ + " (" + std::to_string(n) + ")";
    engine.BeginBuild();
    GameObject* root = engine.CreateObject(copyName, parent ? &parent->gameObject() : nullptr);
    build_(*root);
    // Set after the builder has run, so a given pose replaces whatever the builder put on the
    // root.
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
    engine.EndBuild();
    return root;
}

GameObject* Template::Instantiate(Transform* parent) const { return Build(parent, nullptr, nullptr); }

GameObject* Template::Instantiate(const glm::vec3& position, const glm::quat& rotation, Transform* parent) const {
    return Build(parent, &position, &rotation);
}

}  // namespace rs
