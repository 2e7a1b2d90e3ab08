#pragma once
#include "core/Game.h"

// Each time its object is shown, hides another one (a panel that replaces a panel).
class DeactivateOnEnable : public Component {
public:
    Ref<GameObject> ObjectToDeactivate;

    void OnEnable() override {
        if (GameObject* o = ObjectToDeactivate.get()) o->SetActive(false);
    }
};
