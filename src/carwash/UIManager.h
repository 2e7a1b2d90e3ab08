#pragma once
// The washing screen: jet widths, the second rotate operation, pause and resume, music
// switches, Home and the glow of the noise material; in the level mode, the result flow
// (almost clean, done, reward, Replay / Next / Continue).
#include <memory>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/GameData.h"
#include "platform/render/Material.h"
#include "platform/ui/Text.h"

class UIManager : public Component {
public:
    // Set when created, if empty.
    static inline Ref<UIManager> Instance;
    Ref<GameObject> CompletePanal;
    Ref<GameObject> PausePanal;
    std::vector<Ref<GameObject>> GamePlayButtons;
    std::shared_ptr<GameData> Gdata;
    Ref<GameObject> Particles1;
    std::shared_ptr<rs::Material> Noise;
    Ref<rs::Text> lvelCompleteCoins;
    Ref<GameObject> AlmostCompletePanel;
    Ref<GameObject> DoneButton;
    int watermodeint = 0;
    std::vector<int> WinningRewards;
    Ref<GameObject> MOn;
    Ref<GameObject> MOf;
    Ref<GameObject> Gunparticle;
    bool check1 = false;
    // The scene Replay and Next open through "Loading".
    std::string LevelScene = "GamePlay";
    // The last level; its win offers no Next and unlocks nothing.
    static constexpr int LastLevel = 18;

    void Awake() override {
        if (!Instance) Instance = this;
    }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = Ref<UIManager>();
    }
    void Start() override { watermodeint = 2; }

    void WaterMode();
    void Watermode1();
    void Watermode2();
    void Watermode3();
    void Gunrotate();
    void NoiseEye();
    void MusicOFF();
    void MusicON();
    void Pause();
    void Resume();
    void Home();

    void AlmostCleaned();
    void WinnigPanalActivate();
    void Replay();
    void Next();
    void Continue();
    void ActivateGamePlayButtons();
    void DeActivateGamePlayButtons();
    // The reward of the last win (0 before any).
    int LastReward() const { return lastReward_; }

private:
    void SetWidth(int mode, float width, const char* line);
    void ShowAd();
    void OpenLevel();
    int lastReward_ = 0;
};
