/*
 * Aims the player at an object and then goes through the manager's own Scan and Use, so the
 * outcome follows the same rules as a press of the use control. The checks run from the most
 * general to the most specific, and the first to fail returns its reason.
 */
#include "platform/interaction/InteractWith.h"

#include "platform/engine/Engine.h"
#include "platform/interaction/FirstPersonPlayer.h"
#include "platform/interaction/Interactable.h"
#include "platform/interaction/InteractionManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace rs {

namespace {
// Where to aim: the middle of the object's first active collider, else its origin.
glm::vec3 AimPoint(GameObject& object) {
    // The collider's centre is preferred because the scan's ray has to hit a collider, and an
    // object's origin may lie outside it.
    for (Collider* c : object.GetComponentsInChildren<Collider>())
        if (c->isActiveAndEnabled()) return c->transform().TransformPoint(c->center);
    return object.transform().position();
}
}  // namespace

std::string InteractWith(GameObject& object) {
    Engine& engine = Engine::Current();
    InteractionManager* manager = engine.FindObjectOfType<InteractionManager>();
    if (!manager || !manager->isActiveAndEnabled()) return "no first-person player is active";
    // An interactable found through the parents wins over one in the children, so naming either a
    // part or a wrapper object works.
    Interactable* wanted = object.GetComponentInParent<Interactable>();
    if (!wanted) wanted = object.GetComponentInChildren<Interactable>();
    if (!wanted) return "'" + object.name + "' is not an interactable";
    if (!wanted->isActiveAndEnabled()) return "'" + object.name + "' is not active";

    if (auto* player = manager->gameObject().GetComponentInParent<FirstPersonPlayer>()) player->Aim(AimPoint(wanted->gameObject()));
    const Transform& eye = manager->cameraTransform ? *manager->cameraTransform : manager->transform();
    // Measured after Aim, since turning the body can move a camera placed off its axis.
    const float distance = glm::distance(eye.position(), AimPoint(wanted->gameObject()));
    if (distance > manager->reach)
        return fmt::format("'{}' is out of reach ({:.2f} > {:.2f})", object.name, distance, manager->reach);

    // Brings physics up to date with the transforms before the ray is cast.
    Physics::SyncTransforms();
    manager->Scan();
    // Something nearer, or a miss, leaves a different target; using it would act on the wrong
    // object.
    if (manager->target() != wanted) {
        const Interactable* seen = manager->target();
        return seen ? "'" + seen->gameObject().name + "' is in the way of '" + object.name + "'"
                    : "'" + object.name + "' is not under the reticle";
    }
    manager->Use();
    return {};
}

}  // namespace rs
