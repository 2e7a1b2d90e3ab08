#pragma once
// Position, rotation and scale in a hierarchy. Right-handed, Y up: forward is -Z, right is
// +X, up is +Y (the OpenGL convention, so a camera's view matrix is its world inverse).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

namespace rs {

class Transform : public Component {
public:
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    Transform* parent() const;
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    Transform* Find(const std::string& path) const;  // "A/B" below this transform
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 lossyScale() const;

    // Degrees, applied as yaw (Y), then pitch (X), then roll (Z).
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    static glm::quat Euler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& q);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, -1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const { return glm::inverse(rotation()) * world; }

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& axis, float degrees, bool worldSpace = false);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Changes whenever this transform's world pose or scale may have changed (its own local
    // values, or any ancestor's, or its parent); equal stamps mean an unchanged world pose.
    std::uint64_t worldStamp() const { return World().stamp; }

private:
    friend class GameObject;
    friend class Engine;

    // The world pose, recomputed only when the local values or the parent's pose changed.
    // The local fields are public, so a read compares them with the ones it was built from.
    struct WorldCache {
        glm::mat4 matrix{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 position{0.0f};
        glm::vec3 scale{1.0f};
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;  // 0: never built
    };
    const WorldCache& World() const;

    std::vector<Transform*> children_;  // mirrors the owning GameObject's children, in order
    mutable WorldCache world_;
};

}  // namespace rs
