/*
 * Handles the washing screen's buttons: jet width, nozzle turn, music, pause, winning and moving
 * between scenes. The width and nozzle actions reach the current rig through GamePlayHandler, and
 * leave watermodeint and check1 behind for Particlehit to read. Pause stops game time, and Resume,
 * Home and OpenLevel each start it again. A win passes through WinnigPanalActivate, which updates
 * progress and coins, saves them and stops the jet; Replay and Next then both reload through
 * OpenLevel.
 */
#include "carwash/UIManager.h"

#include <random>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Log.h"

#include "ads/AdsHandler.h"
#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "carwash/GamePlayHandler.h"
#include "carwash/LevelSounds.h"
#include "carwash/PlayerInfo.h"
#include "core/GameManager.h"
#include "core/PersistentDataManager.h"
#include "core/Saturating.h"

void UIManager::SetWidth(int mode, float width, const char* line) {
    // Stored before the rig is looked up, so the splash sensors follow the new mode even when
    // there is no jet to scale.
    watermodeint = mode;
    GamePlayHandler* handler = GamePlayHandler::Instance.get();
    PlayerInfo* rig = handler ? handler->Rig() : nullptr;
    if (!rig || !rig->particles) return;
    Particles1 = &rig->particles->gameObject();
    Transform& t = Particles1->transform();
    // Only the x scale changes, which narrows the jet and keeps its other two dimensions: mode 3
    // gives a quarter of the width of mode 1.
    t.localScale = {width, t.localScale.y, t.localScale.z};
    Log::Info(line);
}

void UIManager::WaterMode() { SetWidth(1, 1.0f, "Mode1"); }
void UIManager::Watermode1() { SetWidth(2, 0.5f, "Mode2"); }
void UIManager::Watermode2() { SetWidth(3, 0.25f, "Mode3"); }
void UIManager::Watermode3() { SetWidth(4, 0.1f, "Mode4"); }

void UIManager::Gunrotate() {
    GamePlayHandler* handler = GamePlayHandler::Instance.get();
    PlayerInfo* rig = handler ? handler->Rig() : nullptr;
    if (!rig || !rig->GunParticle) return;
    Gunparticle = rig->GunParticle;
    // Passes this class's own check1, kept apart from the handler's, so each of the two rotate
    // operations alternates by its own flag.
    RotateGunNozzle(*Gunparticle, check1);
}

void UIManager::NoiseEye() {
    if (!Noise) return;
    const glm::vec4 glow(255.0f, 250.0f, 0.0f, 1.0f);
    Noise->SetColor("Emission", glow);
    Noise->SetBaseColor(glow);
}

void UIManager::MusicOFF() {
    SoundManager::Instance()->StopBackgroundMusic(AudioClipsSource::Instance->MainMenuClip);
    MOf->SetActive(true);
    MOn->SetActive(false);
}

void UIManager::MusicON() {
    SoundManager::Instance()->PlayBackgroundMusic(AudioClipsSource::Instance->MainMenuClip);
    MOf->SetActive(false);
    MOn->SetActive(true);
}

void UIManager::Pause() {
    PausePanal->SetActive(true);
    // A scale of 0 halts waits that run on game time, such as the level intro, until one of the
    // ways out of the pause sets it back to 1.
    engine().time().timeScale = 0.0f;
    SoundManager::Instance()->ButtonSoundPlay(AudioClipsSource::Instance->ButtonClick);
    AdsHandler::Instance->ShowLargeBanner();
    ShowAd();
}

void UIManager::Resume() {
    engine().time().timeScale = 1.0f;
    PausePanal->SetActive(false);
    SoundManager::Instance()->ButtonSoundPlay(AudioClipsSource::Instance->ButtonClick);
    AdsHandler::Instance->ShowBannerOnTop();
}

void UIManager::Home() {
    // Home can be pressed while paused, so game time is started again before the scene changes.
    engine().time().timeScale = 1.0f;
    // Set before ChangeScene, so the name is already in place when the Loading scene comes up.
    GameManager::Instance->SceneName = "MainManu";
    GameManager::Instance->ChangeScene("Loading");
    SoundManager::Instance()->ButtonSoundPlay(AudioClipsSource::Instance->ButtonClick);
    SoundManager::Instance()->StopWinningMusic(AudioClipsSource::Instance->LevelSuccessClip);
    AdsHandler::Instance->InvokedAdmobOnly();
}

void UIManager::ShowAd() { AdsHandler::Instance->AdmobThenOrrin(); }

void UIManager::ActivateGamePlayButtons() {
    for (const Ref<GameObject>& b : GamePlayButtons)
        if (b) b->SetActive(true);
}

void UIManager::DeActivateGamePlayButtons() {
    for (const Ref<GameObject>& b : GamePlayButtons)
        if (b) b->SetActive(false);
}

// CleanlinessTrigger calls this once, when the counter reaches its threshold; the level does not
// end until the player finishes it.
void UIManager::AlmostCleaned() {
    if (DoneButton) DoneButton->SetActive(true);
    LevelSounds::SpecialClick();
}

void UIManager::WinnigPanalActivate() {
    GamePlayHandler* handler = GamePlayHandler::Instance.get();
    if (handler) handler->DeActivatePlayer();
    if (CompletePanal) CompletePanal->SetActive(true);
    const int level = GameManager::Instance ? GameManager::Instance->LevelSelected : 0;
    // The last level has nothing after it, so its win hides the Next button and leaves
    // levelCompleted alone. On other levels the count goes up by one, say from 2 to 3, and
    // LevelHandler::Start then takes off cover 3 as well.
    if (level == LastLevel) {
        if (CompletePanal)
            if (GameObject* next = CompletePanal->FindChild("Next")) next->SetActive(false);
    } else if (Gdata) {
        ++Gdata->levelCompleted;
        Log::Info("Level complete mode 1 " + std::to_string(Gdata->levelCompleted));
    }
    // An empty list is handled apart because the upper bound below would be -1, with no entry to
    // pick.
    if (WinningRewards.empty()) {
        Log::Warning("UIManager: no winning rewards set; this win pays nothing");
        lastReward_ = 0;
    } else {
        // Static, so it is seeded once and carries on through later wins.
        static rs::Random random{std::random_device{}()};
        lastReward_ = WinningRewards[static_cast<std::size_t>(random.Range(0, static_cast<int>(WinningRewards.size()) - 1))];
    }
    if (Gdata) Gdata->Coins = SaturatingAdd(Gdata->Coins, lastReward_);
    if (lvelCompleteCoins) lvelCompleteCoins->text = std::to_string(lastReward_);
    // Saving comes after the level count and the coins have changed, so both are up to date when
    // it is called.
    if (PersistentDataManager::instance) PersistentDataManager::instance->SaveData();
    // The button call is a toggle, so it is made only while the jet is on; otherwise winning would
    // start the water.
    if (handler && handler->waterSpray) handler->WashButtonPressed();
    if (AudioClipsSource::Instance)
        if (auto sound = SoundManager::Instance()) {
            sound->StopBackgroundMusic(AudioClipsSource::Instance->MainMenuClip);
            sound->PlayWinningMusic(AudioClipsSource::Instance->LevelSuccessClip);
        }
    // The ad waits half a second after the panel and the winning music have started.
    Invoke(&UIManager::ShowAd, 0.5f);
}

void UIManager::OpenLevel() {
    engine().time().timeScale = 1.0f;
    if (GameManager::Instance) {
        GameManager::Instance->SceneName = LevelScene;
        GameManager::Instance->ChangeScene("Loading");
    }
    LevelSounds::Click();
    LevelSounds::StopWinningMusic();
}

void UIManager::Replay() { OpenLevel(); }

void UIManager::Next() {
    // Raised before OpenLevel so that the reloaded scene finds the new level. No upper limit is
    // checked here; the win panel hides its Next button on the last level instead.
    if (GameManager::Instance) ++GameManager::Instance->LevelSelected;
    OpenLevel();
}

void UIManager::Continue() {
    // Only sets the flag and clicks; unlike Replay and Next, it does not change scene itself.
    if (GameManager::Instance) GameManager::Instance->Continue = true;
    LevelSounds::Click();
}
