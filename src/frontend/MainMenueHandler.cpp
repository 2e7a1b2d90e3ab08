/*
 * Answers the main menu's buttons by passing each request to the game manager, the device, the ad
 * handler or the sound switches. Opening the settings or exit panel also asks for the large
 * banner, and cancelling asks for the top one again. The sound and music methods change the mixer
 * first and then set a pair of objects to match. Start and the button methods use the other
 * singletons directly, so those must exist by then.
 */
#include "frontend/MainMenueHandler.h"

#include "ads/AdsHandler.h"
#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "frontend/SoundSwitches.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"

void MainMenueHandler::Awake() {
    // The first handler takes the slot, and another leaves it alone for as long as it is filled.
    if (!Instance) Instance = this;
}

void MainMenueHandler::Start() {
    if (GameManager::Instance->GamePlayToMainManu) GameManager::Instance->GamePlayToMainManu = false;
    SoundManager::Instance()->PlayBackgroundMusic(AudioClipsSource::Instance->MainMenuClip);
    AdsHandler::Instance->ShowBannerOnTop();
}

void MainMenueHandler::PressedPlayButton() {
    Click();
    // The name must be set before the scene change, because the loading screen reads it to learn
    // what to open and how long to wait.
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
    // Nothing quits yet; the game ends only through ExitYes.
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
    SoundSwitches::Sound(sound, true, "MainMenueHandler");
    // Both objects are set outright, not toggled, so the pair stays in step even if the method
    // runs twice.
    SOn->SetActive(true);
    SOf->SetActive(false);
}

void MainMenueHandler::SoundOf() {
    SoundSwitches::Sound(sound, false, "MainMenueHandler");
    SOn->SetActive(false);
    SOf->SetActive(true);
}

void MainMenueHandler::MusicOn() {
    SoundSwitches::Music(sound, true, "MainMenueHandler");
    MOn->SetActive(true);
    MOf->SetActive(false);
}

void MainMenueHandler::MusicOf() {
    SoundSwitches::Music(sound, false, "MainMenueHandler");
    MOn->SetActive(false);
    MOf->SetActive(true);
}

void MainMenueHandler::WatchVideoAd() {}

void MainMenueHandler::Click() { SoundManager::Instance()->ButtonSoundPlay(AudioClipsSource::Instance->ButtonClick); }
