/*
 * Sets one of two Animator bools, chosen by isOpenOutside, when the player enters.
 */
#include "controls/MoveableObject.h"

#include "platform/physics/Collider.h"

void MoveableObject::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    DoorAnim->SetBool(isOpenOutside ? "OpenFromOutside" : "isOpen_Obj_1", true);
}
