/*
 * Toggles the service: the manager's IsShutterOpened decides the direction, and the prompt is set
 * to name the next use. Opening also books a car.
 */
#include "carwash/CarWashShutterInteractable.h"

#include "carwash/CarWashStationManager.h"
#include "economy/UI_Manager.h"
#include "platform/prefs/PlayerPrefs.h"

void CarWashShutterInteractable::activate() {
    ActivateInteractable::activate();
    CarWashStationManager& manager = *CarWashStationManager::Instance;
    if (manager.IsShutterOpened) {
        manager.shutter->SetBool("Open", false);
        manager.IsShutterOpened = false;
        interactionString = "Open Shutter";
        shutterSound->Play();
        return;
    }
    manager.shutter->SetBool("Open", true);
    manager.IsShutterOpened = true;
    interactionString = "Close Car Wash Service";
    shutterSound->Play();
    // The saved key limits the celebration to the first opening, across sessions too.
    if (!PlayerPrefs::HasKey("CarWashOpenedFirst")) {
        PlayerPrefs::SetInt("CarWashOpenedFirst", 1);
        manager.CelebrationsOnOpening->SetActive(true);
        UI_Manager::instance->ShowNotification();
    }
    // Harmless with a car still in the bay, since SpawnCars then returns early.
    manager.StartSpawningCar();
}
