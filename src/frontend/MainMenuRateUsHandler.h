#pragma once
// The main menu's rate-us prompt: every third opening of the menu (counted across runs in
// "MainmenuRateusCount") shows the dialog and slows the game to a thousandth of its speed.
#include "core/Game.h"
#include "platform/engine/Template.h"

class MainMenuRateUsHandler : public Component {
public:
    Template RateUsPrefeb;
    Ref<GameObject> Rateusdialogue;
    int mainmenurateuscount = 0;

    void Start() override;
    void showRateUsDialog();
};
