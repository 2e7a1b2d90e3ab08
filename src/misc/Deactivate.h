#pragma once
#include "core/Game.h"

// Bound to buttons and animation events: hides its own object.
class Deactivate : public Component {
public:
    void Hide() { gameObject().SetActive(false); }
};
