#include "economy/UI_Manager.h"

#include "ads/AdsHandler.h"
#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "audio/clips/GameClips.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void UI_Manager::Start() {
    if (!PlayerPrefs::HasKey("FirstTime")) {
        StartCoroutine(DisplayText());
        Objective->SetActive(true);
        PlayerPrefs::SetInt("FirstTime", 1);
    }
    SoundManager::Instance()->PlayBackgroundMusic(AudioClipsSource::Instance->MainMenuClip);
}

Routine UI_Manager::DisplayText() {
    const std::string line = ObjectiveString;  // the field may change while we type
    // Character k is due 0.05 k seconds of real time after the first, so the pace holds at
    // 20 a second at any frame rate and under any time scale.
    const double start = engine().time().realtimeSinceStartup;
    std::size_t k = 0, typed = 0;
    while (k < line.size()) {
        const double now = engine().time().realtimeSinceStartup;
        while (k < line.size() && start + 0.05 * static_cast<double>(typed) <= now + 1e-9) {
            // A multi-byte UTF-8 character goes in whole.
            std::size_t next = k + 1;
            while (next < line.size() && (static_cast<unsigned char>(line[next]) & 0xC0) == 0x80) ++next;
            ObjectiveText->text += line.substr(k, next - k);
            k = next;
            ++typed;
        }
        if (k < line.size()) {
            const double due = start + 0.05 * static_cast<double>(typed);
            co_await WaitForSecondsRealtime{static_cast<float>(due - engine().time().realtimeSinceStartup)};
        }
    }
}

void UI_Manager::ShowNotification() {
    NotificationBar->SetActive(true);
    GameClips::Play("notification_chime");
    NotifText->text = "Congratulations on opening your New Business !!";
}

void UI_Manager::ShowNotificationForCarWash() {
    NotificationBar->SetActive(true);
    GameClips::Play("notification_chime");
    NotifIcon->sprite = Cars;
    NotifText->text = "Customers are waiting for Car Wash Service";
}

void UI_Manager::SetNotificationISCustomer(bool isCustomer) {
    NotificationBar->SetActive(true);
    GameClips::Play("notification_chime");
    NotifText->text = isCustomer ? CustomersWaiting : CarsWaiting;
    NotifIcon->sprite = isCustomer ? People : Cars;
}

void UI_Manager::showRateUsDialog() {
    if (PlayerPrefs::GetInt("Rated") != 0) return;
    RateUsDialog.Instantiate();
    // Game time almost stops until one of the dialog's buttons restores it.
    engine().time().timeScale = 0.001f;
}

void UI_Manager::WatchVideoAd() { AdsHandler::Instance->ShowRewardedVideo(); }
