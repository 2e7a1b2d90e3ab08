#include "frontend/MainMenueHandler.h"

#include "ads/AdsHandler.h"
#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"

void MainMenueHandler::Awake() {
    if (!Instance) Instance = this;
}

void MainMenueHandler::Start() {
    if (GameManager::Instance->GamePlayToMainManu) GameManager::Instance->GamePlayToMainManu = false;
    SoundManager::Instance()->PlayBackgroundMusic(AudioClipsSource::Instance->MainMenuClip);
    AdsHandler::Instance->ShowBannerOnTop();
}

void MainMenueHandler::PressedPlayButton() {
    Click();
    GameManager::Instance->SceneName = "GamePlay";
    GameManager::Instance->ChangeScene("Loading");
}

void MainMenueHandler::PrivacyPolicy() {
    Click();
    rs::Device& device = rs::Device::Current();
    device.OpenURL(device.links().PrivacyPolicy());
}

void MainMenueHandler::MoreGames() {
    Click();
    rs::Device& device = rs::Device::Current();
    device.OpenURL(device.links().DeveloperPage());
}

void MainMenueHandler::RateUs() {
    Click();
    // The package identifier is read now, at the click.
    rs::Device& device = rs::Device::Current();
    device.OpenURL(device.StoreListingUrl());
}

void MainMenueHandler::Setting() {
    SettingPanal->SetActive(true);
    Click();
    AdsHandler::Instance->ShowLargeBanner();
}

void MainMenueHandler::SettingCancel() {
    Click();
    SettingPanal->SetActive(false);
    AdsHandler::Instance->ShowBannerOnTop();
}

void MainMenueHandler::Exit() {
    Click();
    ExitPanal->SetActive(true);
    AdsHandler::Instance->ShowLargeBanner();
}

void MainMenueHandler::ExitYes() {
    Click();
    rs::Device::Current().Quit();
}

void MainMenueHandler::ExitCancel() {
    Click();
    ExitPanal->SetActive(false);
    AdsHandler::Instance->ShowBannerOnTop();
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
    SoundManager::Instance()->PlayBackgroundMusic(AudioClipsSource::Instance->MainMenuClip);
    MOn->SetActive(true);
    MOf->SetActive(false);
}

void MainMenueHandler::MusicOf() {
    SetMixer("BGM", kOffDb);
    SoundManager::Instance()->StopBackgroundMusic(AudioClipsSource::Instance->MainMenuClip);
    MOn->SetActive(false);
    MOf->SetActive(true);
}

void MainMenueHandler::WatchVideoAd() {}

void MainMenueHandler::Click() { SoundManager::Instance()->ButtonSoundPlay(AudioClipsSource::Instance->ButtonClick); }

void MainMenueHandler::SetMixer(const char* parameter, float dB) {
    if (!sound) {
        Log::Warning("MainMenueHandler: no audio mixer is set, so '{}' stays as it is", parameter);
        return;
    }
    sound->SetFloat(parameter, dB);
}
