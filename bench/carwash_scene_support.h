#pragma once
// Opens "GamePlay" with the car wash bought, a customer car standing in the bay and the
// player washing it: the gun taken, the jet on and aimed at the car's flank, so splashes and
// stamps run every frame.
#include "carwash/CarWashStationManager.h"
#include "carwash/GamePlayHandler.h"
#include "carwash/PowerWasherGunActivator.h"
#include "platform/interaction/FirstPersonPlayer.h"
#include "platform/paths/PathMover.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/GameBoot.h"

inline CarWashStationManager* OpenWashing(rs::Engine& engine) {
    GameBoot::CreateSurvivors();
    rs::PlayerPrefs::SetInt("CarWashOpened", 1);
    if (!engine.scenes().LoadNow("GamePlay")) return nullptr;
    engine.StepFrames(1);
    CarWashStationManager* manager = CarWashStationManager::Instance.get();
    if (!manager) return nullptr;
    manager->SpawnCars();
    GameObject* car = manager->carSpawned.get();
    if (!car) return nullptr;
    car->GetComponent<rs::PathMover>()->Stop();
    car->transform().SetPosition({29.0f, 0.0f, -1.0f});
    car->transform().SetRotation(Transform::Euler({0.0f, 180.0f, 0.0f}));
    auto* gun = engine.FindObjectOfType<PowerWasherGunActivator>(true);
    gun->activate();
    GameObject* washer = gun->PowerWasherPlayer->transform().GetChild(0) ? &gun->PowerWasherPlayer->transform().GetChild(0)->gameObject() : nullptr;
    if (!washer) return nullptr;
    washer->transform().SetPosition({26.6f, 0.0f, -1.0f});
    engine.StepFrames(1);
    if (auto* fp = washer->GetComponent<rs::FirstPersonPlayer>()) fp->Aim({29.0f, 0.7f, -1.0f});
    GamePlayHandler::Instance->WashButtonPressed();
    return manager;
}
