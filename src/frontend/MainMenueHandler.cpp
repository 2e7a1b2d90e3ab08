#include "frontend/MainMenueHandler.h"

#include "core/GameManager.h"
#include "frontend/FrontendLinks.h"

#if __has_include("platform/audio/AudioMixer.h")
#include "platform/audio/AudioMixer.h"
#define FRONTEND_HAS_MIXER 1
#endif

void MainMenueHandler::Awake() {
    if (!Instance) Instance = this;
}

void MainMenueHandler::Start() {
    if (GameManager::Instance->GamePlayToMainManu) GameManager::Instance->GamePlayToMainManu = false;
    FrontendLinks::PlayMenuMusic();
    FrontendLinks::ShowBannerOnTop();
}

void MainMenueHandler::PressedPlayButton() {
    Click();
    GameManager::Instance->SceneName = "GamePlay";
    GameManager::Instance->ChangeScene("Loading");
}

void MainMenueHandler::PrivacyPolicy() {
    Click();
    FrontendLinks::OpenPrivacyPolicy();
}

void MainMenueHandler::MoreGames() {
    Click();
    FrontendLinks::OpenDeveloperPage();
}

void MainMenueHandler::RateUs() {
    Click();
    FrontendLinks::OpenStoreListing();
}

void MainMenueHandler::Setting() {
    SettingPanal->SetActive(true);
    Click();
    FrontendLinks::ShowLargeBanner();
}

void MainMenueHandler::SettingCancel() {
    Click();
    SettingPanal->SetActive(false);
    FrontendLinks::ShowBannerOnTop();
}

void MainMenueHandler::Exit() {
    Click();
    ExitPanal->SetActive(true);
    FrontendLinks::ShowLargeBanner();
}

void MainMenueHandler::ExitYes() {
    Click();
    FrontendLinks::Quit();
}

void MainMenueHandler::ExitCancel() {
    Click();
    ExitPanal->SetActive(false);
    FrontendLinks::ShowBannerOnTop();
}

void MainMenueHandler::SoundOn() {
    SetMixer("UII", kOnDb);
    SetMixer("SFX", kOnDb);
    GameManager::Instance->SoundStop = true;
    SOn->SetActive(true);
    SOf->SetActive(false);
}

void MainMenueHandler::SoundOf() {
    SetMixer("UII", kOffDb);
    SetMixer("SFX", kOffDb);
    GameManager::Instance->SoundStop = false;
    SOn->SetActive(false);
    SOf->SetActive(true);
}

void MainMenueHandler::MusicOn() {
    SetMixer("BGM", kOnDb);
    FrontendLinks::PlayMenuMusic();
    MOn->SetActive(true);
    MOf->SetActive(false);
}

void MainMenueHandler::MusicOf() {
    SetMixer("BGM", kOffDb);
    FrontendLinks::StopMenuMusic();
    MOn->SetActive(false);
    MOf->SetActive(true);
}

void MainMenueHandler::WatchVideoAd() {}

void MainMenueHandler::Click() { FrontendLinks::Click(); }

void MainMenueHandler::SetMixer(const char* parameter, float dB) {
#ifdef FRONTEND_HAS_MIXER
    if (!sound) {
        Log::Warning("MainMenueHandler: no audio mixer is set, so '{}' stays as it is", parameter);
        return;
    }
    sound->SetFloat(parameter, dB);
#else
    (void)parameter;
    (void)dB;
#endif
}
