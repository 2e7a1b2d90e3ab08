#pragma once
// A help step that points at whichever of its targets is on screen: each aim belongs to a
// screen (or to none: always), and the first aim whose screen is up shows, the others hide.
// So a step reached while its screen is closed waits for it instead of pointing at nothing.
#include <vector>

#include "core/Game.h"

class HandAims : public Component {
public:
    std::vector<Ref<GameObject>> aims;
    std::vector<Ref<GameObject>> screens;
    std::vector<bool> always;

    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override;
};
