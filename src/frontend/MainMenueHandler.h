#pragma once
// The main menu's buttons: play, the web pages, the settings and exit panels, and the sound
// and music switches, which act on the audio mixer's "UII", "SFX" and "BGM" volumes.
#include <memory>

#include "core/Game.h"
#include "core/GameData.h"

namespace rs {
class AudioMixer;
}

class MainMenueHandler : public Component {
public:
    static inline Ref<MainMenueHandler> Instance;

    std::shared_ptr<GameData> Gdata;
    Ref<GameObject> SettingPanal;
    Ref<GameObject> SOn;
    Ref<GameObject> SOf;
    Ref<GameObject> MOn;
    Ref<GameObject> MOf;
    Ref<GameObject> ExitPanal;
    // The engine's mixer: a platform service that outlives every scene, not a scene object.
    rs::AudioMixer* sound = nullptr;
    Ref<GameObject> GunSelection;
    Ref<GameObject> MainMenu;

    void Awake() override;
    void Start() override;

    void PressedPlayButton();
    void PrivacyPolicy();
    void MoreGames();
    void RateUs();
    void Setting();
    void SettingCancel();
    void Exit();
    void ExitYes();
    void ExitCancel();
    void SoundOn();
    void SoundOf();
    void MusicOn();
    void MusicOf();
    void WatchVideoAd();

private:
    void Click();
};
