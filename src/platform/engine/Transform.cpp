/*
 * Derives world poses from the public local fields by walking up the parent chain, and caches the
 * result in each transform. World() is the centre: the world getters read from it, while the world
 * setters convert their argument into the parent's space and write only local fields, so the next
 * read notices the change by itself. Parent, lookup and reparenting calls are passed to the
 * GameObject.
 */
#include "platform/engine/Transform.h"

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/GameObject.h"

namespace rs {

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

Transform* Transform::Find(const std::string& path) const {
    GameObject* o = gameObject().FindChild(path);
    return o ? &o->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject().SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::GetSiblingIndex() const {
    if (Transform* p = parent()) {
        for (int i = 0; i < p->childCount(); ++i)
            if (p->children_[i] == this) return i;
    }
    return 0;
}

namespace {
// Hands out world stamps; transforms live on the main thread.
std::uint64_t g_worldClock = 0;
}  // namespace

// Recurses to the root on each call, because an ancestor's public fields may have been written
// directly; the cache saves the matrix work, not the walk. A parentStamp of 0 means no parent,
// since built caches carry stamps from 1 upwards.
const Transform::WorldCache& Transform::World() const {
    const Transform* p = parent();
    const WorldCache* up = p ? &p->World() : nullptr;
    const std::uint64_t parentStamp = up ? up->stamp : 0;
    WorldCache& w = world_;
    // Bytes, not floats: cheaper, and a NaN that stays put reads as unchanged.
    if (w.stamp != 0 && w.parentStamp == parentStamp &&
        std::memcmp(&w.localPosition, &localPosition, sizeof localPosition) == 0 &&
        std::memcmp(&w.localRotation, &localRotation, sizeof localRotation) == 0 &&
        std::memcmp(&w.localScale, &localScale, sizeof localScale) == 0)
        return w;
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                            glm::scale(glm::mat4(1.0f), localScale);
    if (up) {
        w.matrix = up->matrix * local;
        w.position = glm::vec3(up->matrix * glm::vec4(localPosition, 1.0f));
        // Rotation and scale are combined separately from the matrix. Under a rotated, unevenly
        // scaled parent the matrix can contain shear that these two values do not show.
        w.rotation = glm::normalize(up->rotation * localRotation);
        w.scale = up->scale * localScale;
    } else {
        w.matrix = local;
        w.position = localPosition;
        w.rotation = localRotation;
        w.scale = localScale;
    }
    w.localPosition = localPosition;
    w.localRotation = localRotation;
    w.localScale = localScale;
    w.parentStamp = parentStamp;
    // One counter serves all transforms, so two parents never share a stamp: moving to another
    // parent forces a rebuild even when both have the same pose.
    w.stamp = ++g_worldClock;
    return w;
}

glm::mat4 Transform::localToWorldMatrix() const { return World().matrix; }

glm::vec3 Transform::position() const { return World().position; }

void Transform::SetPosition(const glm::vec3& world) {
    // Uses the inverse of the parent's full matrix, so the parent's world scale must be non-zero
    // on each axis.
    if (Transform* p = parent()) localPosition = glm::vec3(p->worldToLocalMatrix() * glm::vec4(world, 1.0f));
    else localPosition = world;
}

glm::quat Transform::rotation() const { return World().rotation; }

void Transform::SetRotation(const glm::quat& world) {
    // World rotation is parent * local, so local is inverse(parent) * world. Normalizing keeps
    // rounding errors from building up over repeated updates.
    if (Transform* p = parent()) localRotation = glm::normalize(glm::inverse(p->rotation()) * world);
    else localRotation = glm::normalize(world);
}

glm::vec3 Transform::lossyScale() const { return World().scale; }

glm::quat Transform::Euler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(q);
    // For this rotation order, column 2, row 1 of the matrix is -sin(x). Rounding can push it
    // slightly past 1, where asin would return NaN, hence the clamp.
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // At a pitch near 90 degrees up or down, yaw and roll turn about the same axis and cannot
        // be told apart. The whole turn goes into yaw: Euler(90, 30, 10) reads back as (90, 20,
        // 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Negative angles are moved up a full turn, so a pitch set as -30 reads back as 330.
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0.0f) deg[i] += 360.0f;
    return deg;
}

glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = Euler(degrees); }
glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Euler(degrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const glm::vec3& axis, float degrees, bool worldSpace) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The side of the product picks the frame: q on the left turns about a world axis, q on the
    // right about the object's own. The axis must not be zero, because it is normalized.
    if (worldSpace) SetRotation(q * rotation());
    else localRotation = glm::normalize(localRotation * q);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it was.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // An up vector parallel to the view direction leaves the sideways axis undefined. With the
    // default up, looking straight down gives a dot product of -1 and takes this branch.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAt(dir, up));  // quatLookAt makes -Z face `dir`
}

}  // namespace rs
