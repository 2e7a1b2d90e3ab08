#pragma once
// The first-person interaction kit's manager, on the player. Each frame it casts a ray from
// the camera (the screen centre) up to `reach`, finds the interactable under the reticle,
// runs first-look discovery and updates the label. The "use" control (the Input button
// "Use": E, left mouse, gamepad A; or the on-screen use button through PressUse) then picks
// up, puts back or activates. The carried object rides in front of the camera; game code may
// clear `heldObject` directly, and the manager simply stops carrying it.
//
// While carried, the object's colliders are triggers: the carrier's capsule would otherwise
// push out of an object held inside or against it, and the carrier would be shoved about by
// its own hand. They turn solid again as soon as the object is no longer held, however that
// happens. The ray still skips the carried object, so it never hides what lies behind it.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace rs {

class Collider;
class Interactable;
class PickupInteractable;
class Transform;

class InteractionManager : public Component {
public:
    Ref<Transform> cameraTransform;  // the ray's origin and direction; none: this object's transform
    float reach = 3.0f;
    // Aim assist: when the centre ray finds nothing, rings of rays this many degrees (and half
    // as many) off the centre look for an interactable, so a glance near a small target finds it.
    float assistDegrees = 0.0f;
    std::uint32_t layerMask = ~(1u << 2);  // everything but "Ignore Raycast"
    Ref<PickupInteractable> heldObject;
    // The label shown under the reticle this frame (the target's interactionString).
    std::string label;
    // The last activate-type object used (the kit's own activation handling).
    Ref<Interactable> lastActivated;

    // The interactable under the reticle after the last scan, if any.
    Interactable* target() const { return target_.get(); }
    // Casts the ray now and refreshes target, discovery and label.
    void Scan();
    // One use of the control, as a press of the use button does.
    void Use();
    // The on-screen use button: counts as a press in this frame.
    void PressUse() { usePressed_ = true; }

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    // The interactable the ray along `direction` meets first, unless something solid is nearer.
    Interactable* FirstAlong(const Transform& eye, const glm::vec3& direction) const;
    void Carry();
    void PickUp(PickupInteractable& pickup);
    bool PutBack();
    // Makes the carried object solid again once it is no longer `heldObject`.
    void ReleaseCarried();

    struct CarriedCollider {
        Ref<Collider> collider;
        bool wasTrigger = false;
    };
    Ref<PickupInteractable> carried_;
    std::vector<CarriedCollider> carriedColliders_;

    Ref<Interactable> target_;
    // The assist rays' last answer, kept while the eye holds still (recast every few frames).
    static constexpr int kAssistRecheckFrames = 6;
    Ref<Interactable> assistTarget_;
    std::uint64_t assistEyeStamp_ = 0;
    int assistSkipped_ = 0;
    bool assistFresh_ = false;
    bool usePressed_ = false;
};

}  // namespace rs
