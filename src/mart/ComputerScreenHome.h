#pragma once
// Each time the computer is opened it shows its main screen, unless a delivery is counting
// down, whose screen stays up until the goods arrive. A notice that would lie over the
// computer's buttons is hidden while it is open; one given while it is open (a customer
// reaching the counter) waits and shows when the computer closes.
#include <vector>

#include "core/Game.h"

class ComputerScreenHome : public Component {
public:
    std::vector<Ref<GameObject>> screens;  // hidden on opening
    Ref<GameObject> home;
    Ref<GameObject> covered;

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool held_ = false;  // a notice came while the computer was open
};
