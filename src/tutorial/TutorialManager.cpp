#include "tutorial/TutorialManager.h"

void TutorialManager::Start() { instance = this; }
void TutorialManager::ShowHelp() {}
void TutorialManager::ShowNotification(std::string) {}
void TutorialManager::GasStationDemo() {}
void TutorialManager::TutorialComplete() {}
