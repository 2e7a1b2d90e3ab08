#pragma once
// The two buttons of a rate-us dialog. Both restore full game speed; No also removes the
// dialog, Yes opens the store listing and remembers that the player chose to rate.
#include "core/Game.h"

class RateUsButtonsHandler : public Component {
public:
    void RateUsNoPressed();
    void RateUsYesPressed();
};
