#pragma once
// An interactable that does something in place when used: the manager runs its own
// activation handling (it records the object as the last one used), then `activate`.
#include "platform/interaction/Interactable.h"

namespace rs {

class ActivateInteractable : public Interactable {};

}  // namespace rs
