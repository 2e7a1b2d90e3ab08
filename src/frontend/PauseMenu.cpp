/*
 * Freezes the station by setting the time scale to 0 and shows the pause panel, with `paused_`
 * guarding both directions. Pause refreshes the switches and slider before the panel appears, and
 * both ways out of the station go through Resume first, so neither leaves time frozen.
 */
#include "frontend/PauseMenu.h"

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "controls/MouseSensitivity.h"
#include "core/GameManager.h"
#include "frontend/SoundSwitches.h"
#include "platform/device/Device.h"
#include "platform/interaction/FirstPersonPlayer.h"
#include "platform/ui/Slider.h"

void PauseMenu::Awake() { instance = this; }

void PauseMenu::Update() {
    if (!engine().input().GetButtonDown("Pause")) return;
    if (paused_) Resume();
    else Pause();
}

void PauseMenu::Pause() {
    // A second call would save the 0 set by the first, and Resume would then restore a standstill.
    if (paused_) return;
    paused_ = true;
    Time& time = engine().time();
    savedTimeScale_ = time.timeScale;
    time.timeScale = 0.0f;
    ShowSwitches();
    // Set without notifying, so that opening the menu does not run the change handler and save the
    // value again.
    if (MouseSensitivitySlider && player) MouseSensitivitySlider->SetValueWithoutNotify(player->mouseSensitivity);
    PausePanel->SetActive(true);
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    engine().time().timeScale = savedTimeScale_;
    PausePanel->SetActive(false);
}

// Lamps are read back from the mixer after each switch, so they show its actual state, not the one
// requested.
void PauseMenu::ShowSwitches() {
    const bool soundOn = SoundSwitches::SoundIsOn(sound), musicOn = SoundSwitches::MusicIsOn(sound);
    SOn->SetActive(soundOn);
    SOf->SetActive(!soundOn);
    MOn->SetActive(musicOn);
    MOf->SetActive(!musicOn);
}

void PauseMenu::SoundOn() {
    SoundSwitches::Sound(sound, true, "PauseMenu");
    ShowSwitches();
}

void PauseMenu::SoundOf() {
    SoundSwitches::Sound(sound, false, "PauseMenu");
    ShowSwitches();
}

void PauseMenu::MusicOn() {
    SoundSwitches::Music(sound, true, "PauseMenu");
    ShowSwitches();
}

void PauseMenu::MusicOf() {
    SoundSwitches::Music(sound, false, "PauseMenu");
    ShowSwitches();
}

void PauseMenu::MouseSensitivityChanged(float value) {
    const float stored = MouseSensitivity::Write(value);
    // The player gets the value that Write returns, which keeps play in step with what was stored.
    if (player) player->mouseSensitivity = stored;
}

void PauseMenu::MainMenu() {
    Click();
    Resume();
    // Leaving for the menu always runs at full speed, whatever slowed the station.
    engine().time().timeScale = 1.0f;
    // The destination is named before the change, since the scene opened next is "Loading".
    GameManager::Instance->SceneName = "MainManu";
    GameManager::Instance->ChangeScene("Loading");
}

void PauseMenu::Quit() {
    Click();
    Resume();
    rs::Device::Current().Quit();
}

void PauseMenu::Click() { SoundManager::Instance()->ButtonSoundPlay(AudioClipsSource::Instance->ButtonClick); }
