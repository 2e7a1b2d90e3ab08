#pragma once
// A template is a value that builds a fresh object tree; "create a copy" calls it. The first
// copy carries the template's name, later ones " (1)", " (2)", ... appended.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rs {

class GameObject;
class Transform;

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string name, Builder build)
        : name_(std::move(name)), build_(std::move(build)), copies_(std::make_shared<int>(0)) {}

    const std::string& name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(build_); }

    // Builds a copy in the active scene (under `parent` when given). Awake/OnEnable of the
    // copy's components run after the whole tree is built.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) const;

private:
    GameObject* Build(Transform* parent, const glm::vec3* position, const glm::quat* rotation) const;
    std::string name_;
    Builder build_;
    std::shared_ptr<int> copies_;
};

}  // namespace rs
