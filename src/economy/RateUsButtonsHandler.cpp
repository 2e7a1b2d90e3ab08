/*
 * Handles the answers to the prompt that UI_Manager opens with game time almost stopped, putting
 * the time scale back to 1 before anything else.
 */
#include "economy/RateUsButtonsHandler.h"

#include "platform/device/Device.h"
#include "platform/prefs/PlayerPrefs.h"

void RateUsButtonsHandler::RateUsNoPressed() {
    engine().time().timeScale = 1.0f;
    Destroy(&gameObject());
}

void RateUsButtonsHandler::RateUsYesPressed() {
    engine().time().timeScale = 1.0f;
    rs::Device& device = rs::Device::Current();
    device.OpenURL(device.StoreListingUrl());
    // A nonzero value here makes UI_Manager::showRateUsDialog return early from then on.
    PlayerPrefs::SetInt("Rated", 1);
}
