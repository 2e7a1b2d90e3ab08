#include "tutorial/TutorialManager.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace {
// The hint counter lives for one run of the application, which is one engine.
[[maybe_unused]] const bool kCounterReset = [] {
    StaticResets::Add([] { TutorialManager::TutorialCounter = 0; });
    return true;
}();
}  // namespace

void TutorialManager::Start() {
    instance = this;
    HighlightObj->SetActive(true);
    if (!PlayerPrefs::HasKey("ShowTutorial"))
        PlayerPrefs::SetInt("ShowTutorial", 1);
    else if (PlayerPrefs::GetInt("ShowTutorial") == 0) {
        TutorialComplete();
        return;
    }
    if (!StartNotification.empty()) ShowNotification(StartNotification);
}

void TutorialManager::ShowHelp() {
    if (Hands.empty()) {
        Log::Warning("TutorialManager: no help steps in Hands");
        return;
    }
    if (index > 0) Hands[index - 1]->SetActive(false);
    Hands[index]->SetActive(true);
    if (index < static_cast<int>(Hands.size()) - 1) ++index;
}

void TutorialManager::ShowNotification(std::string obj) {
    NotificationBar->SetActive(true);
    NotifText->text = std::move(obj);
}

void TutorialManager::GasStationDemo() {
    GasStationPath->SetActive(true);
    MarketPath->SetActive(false);
    NozzleObj->SetActive(true);
}

void TutorialManager::TutorialComplete() {
    PlayerPrefs::SetInt("ShowTutorial", 0);
    gameObject().SetActive(false);
    // The last line sent the player to the pump; left up, it would go on saying so at the pump.
    if (NotificationBar) NotificationBar->SetActive(false);
}
