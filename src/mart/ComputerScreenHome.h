#pragma once
// Each time the computer is opened it shows its main screen, unless a delivery is counting
// down, whose screen stays up until the goods arrive.
#include <vector>

#include "core/Game.h"

class ComputerScreenHome : public Component {
public:
    std::vector<Ref<GameObject>> screens;  // hidden on opening
    Ref<GameObject> home;

    void OnEnable() override;
};
