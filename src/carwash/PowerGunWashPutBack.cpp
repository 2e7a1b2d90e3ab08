/*
 * Toggles a HUD button as colliders tagged Player enter and leave, so UI_Manager::instance and its
 * button must exist before then.
 */
#include "carwash/PowerGunWashPutBack.h"

#include "economy/UI_Manager.h"
#include "platform/physics/Collider.h"

void PowerGunWashPutBack::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) UI_Manager::instance->PowerGunPutBackButton->SetActive(true);
}

void PowerGunWashPutBack::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) UI_Manager::instance->PowerGunPutBackButton->SetActive(false);
}
