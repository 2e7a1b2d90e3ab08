/*
 * Flips an object between carried and not carried. The flag, not the argument, picks the branch,
 * so `isPutBack` matters only while the object is held.
 */
#include "platform/interaction/PickupInteractable.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace rs {

void PickupInteractable::doPickupPutdown(bool isPutBack) {
    if (pickedUp) {
        pickedUp = false;
        // A plain drop, or a put-back with sounds off, leaves `beingPutBack` untouched.
        if (isPutBack && playSounds) {
            beingPutBack = true;
            PlayRandom(putBackSounds);
        }
    } else {
        beingPutBack = false;
        pickedUp = true;
        if (playSounds) PlayRandom(pickupSounds);
    }
}

void PickupInteractable::PlayRandom(const std::vector<AudioClipPtr>& clips) {
    AudioSource* source = audioSource.get();
    if (!source || clips.empty()) return;
    // One source serves both sound lists, so a new sound cuts off the last.
    if (source->isPlaying()) source->Stop();
    source->volume = 1.0f;
    source->clip = clips[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(clips.size()) - 1))];
    source->Play();
}

}  // namespace rs
