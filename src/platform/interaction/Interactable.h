#pragma once
// Base of everything the first-person player can aim at and use. The interaction manager
// casts a ray from the screen centre each frame; the interactable it meets within reach (on
// the hit collider's object or an ancestor) is the one under the reticle, and its
// `interactionString` is the label shown there. Game code may replace the label at any time.
//
// The virtual slots, in order: `interact`, `discoverObject`, `activate`. Overrides call the
// base step first where the kit has one (`discoverObject`, `activate`).
#include <string>

#include "platform/engine/Component.h"

namespace rs {

class Interactable : public Component {
public:
    std::string interactionString;
    // Set by the first look; `discoverObject` runs only while it is clear.
    bool discovered = false;

    // A generic hook that tools may call; the kit's own use path does not.
    virtual void interact() {}
    // The first time the reticle rests on this object. Base step: mark it discovered.
    virtual void discoverObject() { discovered = true; }
    // Use of an activate-type object. Base step: nothing beyond the manager's own handling.
    virtual void activate() {}

    // Pick-up types are carried instead of activated.
    virtual bool IsPickup() const { return false; }
};

}  // namespace rs
