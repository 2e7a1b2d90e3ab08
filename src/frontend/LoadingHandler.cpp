/*
 * Chooses a wait by scene name, then runs the bar and an asynchronous load side by side in a
 * coroutine started by Start. The new scene opens only when both the wait and the load are over.
 */
#include "frontend/LoadingHandler.h"

#include "ads/AdsHandler.h"
#include "core/GameManager.h"
#include "frontend/LoadingBar.h"
#include "platform/engine/Engine.h"

namespace {
constexpr float kGamePlayWait = 15.0f;
constexpr float kMainMenuWait = 12.0f;
// The washing level mode's scenes are small.
constexpr float kWashWait = 3.0f;
}  // namespace

void LoadingHandler::Start() {
    StartCoroutine(LoadNextScene());
    AdsHandler::Instance->ShowLargeBanner();
}

Routine LoadingHandler::LoadNextScene() {
    const std::string next = GameManager::Instance->SceneName;
    float wait = 0.0f;
    if (next == "GamePlay")
        wait = kGamePlayWait;
    else if (next == "MainManu")
        wait = kMainMenuWait;
    else if (next == "WashLevels" || next == "WashLevel")
        wait = kWashWait;
    else
        co_return;

    LoadingBar::Fill(LoadingLine, wait);
    std::shared_ptr<rs::AsyncOperation> loading = engine().scenes().LoadAsync(next);
    // Keeps a load that finishes early from opening its scene before the wait ends and the banner
    // has been switched.
    loading->allowSceneActivation = false;
    co_await WaitForSecondsRealtime{wait};
    AdsHandler::Instance->ShowBannerOnTop();
    loading->allowSceneActivation = true;
}
