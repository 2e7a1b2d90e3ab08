/*
 * Finds what the player looks at, acts on the use control and carries a picked-up object before
 * the eye. Update scans first and then uses, so a press acts on this frame's target; LateUpdate
 * places the carried object after the view has turned. `heldObject` says what is in hand, while
 * `carried_` says whose colliders are currently turned into triggers. Whenever the two differ, the
 * colliders get their own settings back.
 */
#include "platform/interaction/InteractionManager.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/Engine.h"
#include "platform/interaction/Interactable.h"
#include "platform/interaction/PickupInteractable.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

namespace {

// Within about 20 degrees of the view's centre.
constexpr float kPutBackCone = 0.94f;
// The object itself counts as part of the root, and a null object is part of nothing.
bool IsPartOf(const GameObject* object, const GameObject* root) {
    for (const GameObject* o = object; o; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace

Interactable* InteractionManager::FirstAlong(const Transform& eye, const glm::vec3& direction) const {
    const GameObject* held = heldObject ? &heldObject->gameObject() : nullptr;
    // Triggers count: interactables are often trigger volumes laid over a prop.
    for (const RaycastHit& hit : Physics::RaycastAll(eye.position(), direction, reach, layerMask, TriggerQuery::Collide)) {
        GameObject* object = hit.gameObject.get();
        // The player's own colliders and the object in hand lie close to the eye and would
        // otherwise block the ray.
        if (!object || IsPartOf(object, &gameObject()) || (held && IsPartOf(object, held))) continue;
        Interactable* found = object->GetComponentInParent<Interactable>();
        // The nearest solid thing blocks whatever lies behind it.
        return found && found->isActiveAndEnabled() ? found : nullptr;
    }
    return nullptr;
}

void InteractionManager::Scan() {
    const Transform& eye = cameraTransform ? *cameraTransform : transform();
    Interactable* found = FirstAlong(eye, eye.forward());
    // The sixteen assist rays are cast again only when the eye moved, or every few frames for
    // what moves into a still view: a player standing still paid them every frame.
    const std::uint64_t eyeStamp = eye.worldStamp();
    const bool eyeMoved = eyeStamp != assistEyeStamp_;
    assistEyeStamp_ = eyeStamp;
    if (found || assistDegrees <= 0.0f) {
        // A direct hit or disabled assist makes the kept result stale, so the next miss casts the
        // rays afresh.
        assistFresh_ = false;
    } else if (!eyeMoved && assistFresh_ && ++assistSkipped_ < kAssistRecheckFrames) {
        // The kept target may have been switched off or removed since the rays were cast, so it is
        // checked again.
        Interactable* kept = assistTarget_.get();
        found = kept && kept->isActiveAndEnabled() ? kept : nullptr;
    } else {
        constexpr int kRays = 8;
        // Eight rays at half the assist angle, then eight at the full angle: with 4 degrees, rings
        // at 2 and 4. The inner ring goes first so that what is nearer the centre wins.
        for (float ring : {0.5f, 1.0f}) {
            const float off = glm::radians(assistDegrees * ring);
            for (int i = 0; i < kRays && !found; ++i) {
                const float around = glm::two_pi<float>() * static_cast<float>(i) / kRays;
                const glm::vec3 d = eye.forward() * std::cos(off) +
                                    (eye.right() * std::cos(around) + eye.up() * std::sin(around)) * std::sin(off);
                found = FirstAlong(eye, glm::normalize(d));
            }
            if (found) break;
        }
        assistTarget_ = found;
        assistFresh_ = true;
        assistSkipped_ = 0;
    }
    target_ = found;
    // The flag is set by the base step, so an override that leaves it out is called on every scan.
    // The label is read afterwards and shows a change made here at once.
    if (found && !found->discovered) found->discoverObject();
    label = found ? found->interactionString : std::string();
}

void InteractionManager::Use() {
    Interactable* aimed = target_.get();
    // Something to activate takes priority over the object in hand, so a player can use a door
    // while carrying. `lastActivated` is set first so that `activate` can already read it.
    if (aimed && !aimed->IsPickup()) {
        lastActivated = aimed;
        aimed->activate();
        return;
    }
    // With a full hand the press only tries to put back; even if that fails, nothing else is
    // picked up.
    if (heldObject) {
        PutBack();
        return;
    }
    // The cast is unchecked: a class whose IsPickup returns true must derive from
    // PickupInteractable.
    if (aimed) PickUp(static_cast<PickupInteractable&>(*aimed));
}

void InteractionManager::PickUp(PickupInteractable& pickup) {
    ReleaseCarried();
    heldObject = &pickup;
    carried_ = &pickup;
    // Kinematic, so that gravity and forces do not fight the pose Carry sets.
    if (auto* body = pickup.gameObject().GetComponent<Rigidbody>()) body->isKinematic = true;
    for (Collider* c : pickup.gameObject().GetComponentsInChildren<Collider>(true)) {
        // Each collider's own flag is saved, so one that was a trigger before stays a trigger
        // after release.
        carriedColliders_.push_back({c, c->isTrigger});
        c->isTrigger = true;
    }
    pickup.doPickupPutdown(false);
    Carry();
}

bool InteractionManager::PutBack() {
    PickupInteractable* held = heldObject.get();
    if (!held || !held->putBackPlace) return false;
    const Transform& eye = cameraTransform ? *cameraTransform : transform();
    const Transform& place = *held->putBackPlace;
    if (glm::distance(eye.position(), place.position()) > reach) return false;
    // Only a look at the place puts the object back: a stray press aimed at nothing keeps it in hand.
    const glm::vec3 to = place.position() - eye.position();
    // 0.94 is about the cosine of 20 degrees. The length test avoids normalising a zero vector
    // when the eye is at the place itself.
    if (glm::length(to) > 1e-4f && glm::dot(glm::normalize(to), eye.forward()) < kPutBackCone) return false;
    // Only the hand is emptied here; the next Carry or Update sees that `carried_` differs and
    // restores the colliders.
    heldObject.reset();
    held->transform().SetPosition(place.position());
    held->transform().SetRotation(place.rotation());
    held->doPickupPutdown(true);
    return true;
}

void InteractionManager::ReleaseCarried() {
    for (const CarriedCollider& c : carriedColliders_)
        if (Collider* collider = c.collider.get()) collider->isTrigger = c.wasTrigger;
    carriedColliders_.clear();
    carried_.reset();
}

void InteractionManager::Carry() {
    if (carried_ != heldObject) ReleaseCarried();
    PickupInteractable* held = heldObject.get();
    if (!held) return;
    const Transform& eye = cameraTransform ? *cameraTransform : transform();
    held->transform().SetPosition(eye.TransformPoint(held->holdOffset));
    held->transform().SetRotation(eye.rotation() * held->holdRotation);
}

void InteractionManager::Update() {
    if (carried_ != heldObject) ReleaseCarried();
    Scan();
    const bool use = usePressed_ || engine().input().GetButtonDown("Use");
    // Cleared even when the button caused the use, so one request cannot fire again next frame.
    usePressed_ = false;
    if (use) Use();
}

void InteractionManager::LateUpdate() { Carry(); }

void InteractionManager::OnDisable() {
    // Hidden while fuelling: the hand is empty by then, and nothing should stay a ghost.
    if (carried_ != heldObject) ReleaseCarried();
    target_.reset();
    label.clear();
    usePressed_ = false;
}

}  // namespace rs
