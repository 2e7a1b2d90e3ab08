#include "carwash/CarWashBuildingCheck.h"

#include "carwash/PowerWasherGunActivator.h"
#include "platform/physics/Collider.h"

void CarWashBuildingCheck::OnTriggerExit(Collider& other) {
    // A walker switched off inside (the swap to the washer) has not walked out.
    if (!other.gameObject().CompareTag("Player") || !other.gameObject().activeInHierarchy()) return;
    PowerWasherGunActivator* gun = activator.get();
    if (gun && gun->isPowerWashPlayer) gun->GunPutBack();
}
