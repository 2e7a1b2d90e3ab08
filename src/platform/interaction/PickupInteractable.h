#pragma once
// An interactable the player carries in front of the camera. The manager calls
// `doPickupPutdown(false)` when the player picks it up and `doPickupPutdown(true)` when it
// puts the object back onto `putBackPlace`. The base handling keeps the flags and plays the
// sounds; subclasses call it first, then add their own steps.
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Ref.h"
#include "platform/interaction/Interactable.h"

namespace rs {

class AudioClip;
class AudioSource;
class Transform;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class PickupInteractable : public Interactable {
public:
    // Where a put-back leaves the object (position and rotation); none: it cannot be put back.
    Ref<Transform> putBackPlace;
    bool pickedUp = false;
    bool beingPutBack = false;
    bool playSounds = true;
    std::vector<AudioClipPtr> pickupSounds;
    std::vector<AudioClipPtr> putBackSounds;
    // Plays the sounds; none: they are skipped.
    Ref<AudioSource> audioSource;
    // The carried pose, in the camera's local space.
    glm::vec3 holdOffset{0.3f, -0.3f, -0.8f};
    glm::quat holdRotation{1.0f, 0.0f, 0.0f, 0.0f};

    bool IsPickup() const override { return true; }

    // Base handling: a set picked-up flag is cleared (and a put-back with sounds on marks
    // being-put-back and plays a put-back sound); otherwise being-put-back is cleared,
    // picked-up set, and a pick-up sound plays when sounds are on.
    virtual void doPickupPutdown(bool isPutBack);

protected:
    // Stops the source, sets volume 1 and plays a clip drawn uniformly from `clips`.
    void PlayRandom(const std::vector<AudioClipPtr>& clips);
};

}  // namespace rs
