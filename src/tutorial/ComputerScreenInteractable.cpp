/*
 * Opens the computer screen on activation and, while "ShowTutorial" reads 1, asks the shared
 * TutorialManager for a help step on discovery and on the first activation.
 */
#include "tutorial/ComputerScreenInteractable.h"

#include "economy/UI_Manager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tutorial/TutorialManager.h"

void ComputerScreenInteractable::interact() { Log::Info("interacting with object"); }

void ComputerScreenInteractable::discoverObject() {
    ActivateInteractable::discoverObject();
    Log::Info("Object discoverd interacting with object");
    if (PlayerPrefs::GetInt("ShowTutorial") == 1) TutorialManager::instance->ShowHelp();
}

void ComputerScreenInteractable::activate() {
    ActivateInteractable::activate();
    UI_Manager::instance->ComputerScreen->SetActive(true);
    // tutorialShown limits this to the first activation, so reopening the computer does not move
    // the hands on again.
    if (PlayerPrefs::GetInt("ShowTutorial") == 1 && !tutorialShown) {
        TutorialManager::instance->ShowHelp();
        TutorialManager::instance->HighlightObj->SetActive(false);
        tutorialShown = true;
    }
}
