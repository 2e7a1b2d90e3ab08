/*
 * Ties scene names to their builders, then installs the house ads.
 */
#include "scenes/GameScenes.h"

#include "ads/HouseAds.h"
#include "platform/engine/SceneManager.h"
#include "scenes/AdsPreview.h"
#include "scenes/Sandbox.h"

void RegisterGameScenes() {
    SceneManager::Register("Start", BuildStart);
    // The spelling is part of the key: the loading screen compares the target scene with this same
    // string, so change them together.
    SceneManager::Register("MainManu", BuildMainMenu);
    SceneManager::Register("Loading", BuildLoading);
    SceneManager::Register("GamePlay", BuildGamePlay);
    SceneManager::Register("WashLevels", BuildWashLevels);
    SceneManager::Register("WashLevel", BuildWashLevel);
    SceneManager::Register("Sandbox", &Sandbox::Build);
    SceneManager::Register(AdsPreview::kSceneName, &AdsPreview::Build);
    HouseAds::Install();
}
