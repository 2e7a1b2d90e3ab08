#include "carwash/UIManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include "ads/AdsHandler.h"
#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "carwash/GamePlayHandler.h"
#include "carwash/PlayerInfo.h"
#include "core/GameManager.h"

void UIManager::SetWidth(int mode, float width, const char* line) {
    watermodeint = mode;
    GamePlayHandler* handler = GamePlayHandler::Instance.get();
    PlayerInfo* rig = handler ? handler->Rig() : nullptr;
    if (!rig || !rig->particles) return;
    Particles1 = &rig->particles->gameObject();
    Transform& t = Particles1->transform();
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
    engine().time().timeScale = 1.0f;
    GameManager::Instance->SceneName = "MainManu";
    GameManager::Instance->ChangeScene("Loading");
    SoundManager::Instance()->ButtonSoundPlay(AudioClipsSource::Instance->ButtonClick);
    SoundManager::Instance()->StopWinningMusic(AudioClipsSource::Instance->LevelSuccessClip);
    AdsHandler::Instance->InvokedAdmobOnly();
}

void UIManager::ShowAd() { AdsHandler::Instance->AdmobThenOrrin(); }
