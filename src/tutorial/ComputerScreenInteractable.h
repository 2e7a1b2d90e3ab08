#pragma once
// The computer at the counter: opens the computer screen and gives the tutorial's first two
// help steps (the first look, the first use).
#include "core/Game.h"
#include "platform/interaction/ActivateInteractable.h"

class ComputerScreenInteractable : public rs::ActivateInteractable {
public:
    bool tutorialShown = false;

    void interact() override;
    void discoverObject() override;
    void activate() override;
};
