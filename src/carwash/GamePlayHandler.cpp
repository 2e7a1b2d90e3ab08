/*
 * Runs a washing level: Loading sets up the surroundings and gun rig and plays the intro, and
 * WashButtonPressed switches the jet on and off. Two separate indexes drive it: LevelNum picks the
 * level record and Gdata's PlayerSelected picks the rig, each looked up again on every call
 * through Level and Rig. The waterSpray flag is the shared record of whether the jet is on, and
 * outside callers read it before pressing the button.
 */
#include "carwash/GamePlayHandler.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/paint/ChangeCounterText.h"

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "carwash/Particlehit.h"
#include "carwash/PlayerInfo.h"
#include "carwash/UIManager.h"

PlayerInfo* GamePlayHandler::Rig() const {
    const int selected = Gdata ? Gdata->PlayerSelected : 0;
    std::size_t index = static_cast<std::size_t>(selected);
    if (selected < 0 || index >= Player.size()) {
        Log::Warning("GamePlayHandler: PlayerSelected " + std::to_string(selected) + " names no gun rig; the first is used");
        // With an empty Player list, index 0 is still out of range, so the next check returns
        // nullptr.
        index = 0;
    }
    if (index >= Player.size() || !Player[index]) return nullptr;
    return Player[index]->GetComponent<PlayerInfo>();
}

// Each turn is applied on top of the nozzle's current local rotation, and toggle decides which of
// the two comes next. The caller owns toggle and must keep it between calls, or the same turn
// would be added twice running.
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

// A toggle, not a stop: code that wants the jet off must check waterSpray first, or it would start
// the jet instead. Without a rig nothing changes, waterSpray included.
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

float TimelineDuration(const GameObject& object) {
    float longest = 0.0f;
    if (auto* animator = object.GetComponent<rs::Animator>())
        for (const rs::AnimatorMotion& m : animator->motions()) longest = std::max(longest, m.duration);
    // The longest motion counts, not the sum: motions of 2 and 3.5 seconds give 3.5. An object
    // with no animator gives 0.
    return longest;
}

LevelMode1* GamePlayHandler::Level() {
    if (LevelNum < 0 || static_cast<std::size_t>(LevelNum) >= levelmode1.size()) {
        Log::Warning("GamePlayHandler: LevelNum " + std::to_string(LevelNum) + " names no washing level");
        return nullptr;
    }
    return &levelmode1[static_cast<std::size_t>(LevelNum)];
}

namespace {
void SetActive(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

rs::Routine GamePlayHandler::Loading() {
    SetActive(GameCamera, false);
    if (UIManager::Instance) UIManager::Instance->DeActivateGamePlayButtons();
    // The level and rig are placed before the wait, so they are already there while the intro
    // camera plays.
    ActivatFunctionsCalling();
    SetActive(CameraTimeline, true);
    SetActive(StartCutCam, true);
    // Without a StartCutCam the wait is 0 seconds, and the hand-over to the game camera still
    // follows.
    const float intro = StartCutCam ? TimelineDuration(*StartCutCam) : 0.0f;
    co_await rs::WaitForSeconds{intro};
    SetActive(GameCamera, true);
    SetActive(CameraTimeline, false);
    SetActive(StartCutCam, false);
    if (UIManager::Instance) UIManager::Instance->ActivateGamePlayButtons();
}

void GamePlayHandler::ActivatFunctionsCalling() {
    ActivateEnvoirment();
    ActivatePlayer();
}

// The gun rig stays as it is; only Timehandler and the level's surroundings are switched off.
void GamePlayHandler::DeActivatFunctionsCalling() {
    SetActive(Timehandler, false);
    DeActivateEnvoirment();
}

void GamePlayHandler::ActivateEnvoirment() {
    if (LevelMode1* level = Level())
        for (const Ref<GameObject>& o : level->Envoirment) SetActive(o, true);
}

void GamePlayHandler::DeActivateEnvoirment() {
    if (LevelMode1* level = Level())
        for (const Ref<GameObject>& o : level->Envoirment) SetActive(o, false);
}

void GamePlayHandler::ActivatePlayer() {
    LevelMode1* level = Level();
    PlayerInfo* rig = Rig();
    // Both lookups must succeed before anything is moved, so a bad LevelNum leaves the rig
    // untouched and inactive if it was so.
    if (!level || !rig) return;
    Transform& t = rig->transform();
    t.SetPosition(level->PlayerPos.position);
    t.SetRotation(level->PlayerPos.rotation);
    rig->gameObject().SetActive(true);
    rs::ChangeCounterText* text = rs::ChangeCounterText::instance.get();
    if (!text) {
        Log::Warning("GamePlayHandler: no change-counter text to count the level's parts");
    } else {
        for (const Ref<GameObject>& part : level->Objects_Counter) {
            if (!part) continue;
            auto* counter = part->GetComponent<rs::ChangeCounter>();
            // The counter may sit on the part itself or on an object below it; the part's own
            // comes first.
            if (!counter) counter = part->GetComponentInChildren<rs::ChangeCounter>(true);
            // Counters are added to those the text already holds, so running this again for the
            // same level would list its parts twice.
            if (counter) text->counters.emplace_back(counter);
        }
    }
    if (rig->paintType) {
        rs::PaintSphere& brush = *rig->paintType;
        // A level without its own texture leaves the brush's blend mode, colour and texture as the
        // rig has them.
        if (level->CustomTexture) {
            brush.blendMode = rs::PaintBlendMode::ReplaceCustom;
            brush.colour = glm::vec4(1.0f);
            brush.customTexture = level->CustomTexture;
        }
        if (LevelNum == 4) brush.scale = 2.0f;
    }
    if (text) text->multiple = level->AccuracyMultiple;
}

void GamePlayHandler::ActivateCutCam() { SetActive(WonCutCam, true); }
void GamePlayHandler::DeActivateCutCam() { SetActive(WonCutCam, false); }
