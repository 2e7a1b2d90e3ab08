#pragma once
// Each time the computer is opened it shows its main screen, unless a delivery is counting
// down, whose screen stays up until the goods arrive. A notice that would lie over the
// computer's buttons is hidden while it is open; the next notice shows it again.
#include <vector>

#include "core/Game.h"

class ComputerScreenHome : public Component {
public:
    std::vector<Ref<GameObject>> screens;  // hidden on opening
    Ref<GameObject> home;
    Ref<GameObject> covered;

    void OnEnable() override;
};
