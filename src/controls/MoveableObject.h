#pragma once
#include "core/Game.h"
#include "platform/anim/Animator.h"

// Opens a door when the player walks into its trigger volume. Nothing closes it again.
class MoveableObject : public Component {
public:
    Ref<Animator> DoorAnim;
    bool isOpenOutside = false;
    int objectNumber = 0;

    void OnTriggerEnter(Collider& other) override;
};
