#pragma once
// The station's pause menu: Escape, the gamepad's Start or the small on-screen pause button
// open it; while it is up the game's time stands still (time scale 0) and the time scale it
// found is put back when play resumes. It carries the sound and music switches (as the main
// menu's act), the mouse sensitivity, the way back to the main menu (through "Loading") and
// the way out (the quit path, which saves).
#include "core/Game.h"

namespace rs {
class AudioMixer;
class FirstPersonPlayer;
class Slider;
}  // namespace rs

class PauseMenu : public Component {
public:
    static inline Ref<PauseMenu> instance;

    Ref<GameObject> PausePanel;
    Ref<GameObject> SOn;
    Ref<GameObject> SOf;
    Ref<GameObject> MOn;
    Ref<GameObject> MOf;
    Ref<rs::Slider> MouseSensitivitySlider;
    Ref<rs::FirstPersonPlayer> player;
    rs::AudioMixer* sound = nullptr;

    bool isPaused() const { return paused_; }

    void Pause();
    void Resume();
    void SoundOn();
    void SoundOf();
    void MusicOn();
    void MusicOf();
    // The slider's value: degrees per count of mouse motion; saved at once.
    void MouseSensitivityChanged(float value);
    void MainMenu();
    void Quit();

    void Awake() override;
    void Update() override;

private:
    void ShowSwitches();
    void Click();
    float savedTimeScale_ = 1.0f;
    bool paused_ = false;
};
