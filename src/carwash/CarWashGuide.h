#pragma once
// The way to the wash bay's next step, shown while the player is on foot: while the service
// is closed, arrows from the mart to the shutter switch and a beacon over it; once it is
// open, arrows to the gun stand and a beacon over that. Each beacon bobs and its caption
// turns to face the player.
#include "core/Game.h"

class PowerWasherGunActivator;

class CarWashGuide : public Component {
public:
    struct Step {
        Ref<GameObject> path;
        Ref<GameObject> beacon;   // stands over the target
        Ref<GameObject> floater;  // the beacon's bobbing part
        Ref<GameObject> caption;
    };
    Step toSwitch;
    Step toStand;
    Ref<PowerWasherGunActivator> gun;
    Ref<Transform> viewer;  // the walking player, whom the captions face

    void Update() override;
    // The step shown now, or none (while washing).
    const Step* Current() const;

private:
    void Show(Step& step, bool shown);
    float clock_ = 0.0f;
};
