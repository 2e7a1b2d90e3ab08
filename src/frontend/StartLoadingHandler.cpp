/*
 * Loads the main menu in the background while a bar fills, and holds its activation until the wait
 * ends.
 */
#include "frontend/StartLoadingHandler.h"

#include "frontend/LoadingBar.h"
#include "platform/engine/Engine.h"

namespace {
constexpr float kStartWait = 9.0f;
}

void StartLoadingHandler::Start() {
    StartCoroutine(LoadMainMenu());
    LoadingBar::Fill(LoadingLine, kStartWait);
}

Routine StartLoadingHandler::LoadMainMenu() {
    std::shared_ptr<rs::AsyncOperation> loading = engine().scenes().LoadAsync("MainManu");
    loading->allowSceneActivation = false;
    // Shares its constant with the bar's fill time, so both last nine seconds.
    co_await WaitForSecondsRealtime{kStartWait};
    loading->allowSceneActivation = true;
}
