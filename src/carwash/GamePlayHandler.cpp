#include "carwash/GamePlayHandler.h"

#include "platform/engine/Log.h"

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "carwash/Particlehit.h"
#include "carwash/PlayerInfo.h"

PlayerInfo* GamePlayHandler::Rig() const {
    const int selected = Gdata ? Gdata->PlayerSelected : 0;
    std::size_t index = static_cast<std::size_t>(selected);
    if (selected < 0 || index >= Player.size()) {
        Log::Warning("GamePlayHandler: PlayerSelected " + std::to_string(selected) + " names no gun rig; the first is used");
        index = 0;
    }
    if (index >= Player.size() || !Player[index]) return nullptr;
    return Player[index]->GetComponent<PlayerInfo>();
}

void RotateGunNozzle(GameObject& nozzle, bool& toggle) {
    Transform& t = nozzle.transform();
    if (toggle) {
        toggle = false;
        Log::Info("VAlue SUBS");
        t.localRotation = t.localRotation * Transform::Euler({-10.0f, -90.0f, 0.0f});
    } else {
        toggle = true;
        t.localRotation = t.localRotation * Transform::Euler({0.0f, 90.0f, 10.0f});
        Log::Info("VAlue added");
    }
    SoundManager::Instance()->SpecialButtonSoundPlay(AudioClipsSource::Instance->CheckPoint);
}

void GamePlayHandler::Gunrotate() {
    PlayerInfo* rig = Rig();
    if (!rig || !rig->GunParticle) return;
    Gunparticle = rig->GunParticle;
    RotateGunNozzle(*Gunparticle, check1);
}

void GamePlayHandler::WashButtonPressed() {
    PlayerInfo* rig = Rig();
    if (!rig) return;
    if (waterSpray) {
        if (rig->particles) rig->particles->Stop();
        WaterGunAudio->Stop();
        if (rig->particleHit) rig->particleHit->Stpar();
        WashButton->transform().localScale = glm::vec3(1.0f);
        if (WashButton->transform().childCount() > 0) WashButton->transform().GetChild(0)->gameObject().SetActive(false);
        waterSpray = false;
    } else {
        WashButton->transform().localScale = glm::vec3(1.3f);
        if (rig->particles) rig->particles->Play();
        WaterGunAudio->Play();
        if (rig->particleHit) rig->particleHit->Playpar();
        if (WashButton->transform().childCount() > 0) WashButton->transform().GetChild(0)->gameObject().SetActive(true);
        waterSpray = true;
    }
}
