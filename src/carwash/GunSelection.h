#pragma once
// A panel of gun buttons that only chooses the rig.
#include <memory>

#include "core/Game.h"
#include "core/GameData.h"

class GunSelection : public Component {
public:
    std::shared_ptr<GameData> Gdata;
    void BuyButtonPressed(int i) {
        if (Gdata) Gdata->PlayerSelected = i;
    }
};
