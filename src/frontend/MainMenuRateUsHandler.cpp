/*
 * Keeps a stored counter that steps from 0 to 2 over successive menu starts, then shows the dialog
 * and begins again at 0.
 */
#include "frontend/MainMenuRateUsHandler.h"

#include "core/Saturating.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
constexpr const char* kCountKey = "MainmenuRateusCount";
// The dialog leaves the game running, but so slowly that nothing happens behind it.
constexpr float kDialogTimeScale = 0.001f;
}  // namespace

void MainMenuRateUsHandler::Start() {
    mainmenurateuscount = PlayerPrefs::GetInt(kCountKey, 0);
    // A stored 0 becomes 1 and a 1 becomes 2, both returning early; finding 2 leads on to the
    // dialog.
    if (mainmenurateuscount != 2) {
        PlayerPrefs::SetInt(kCountKey, SaturatingAdd(mainmenurateuscount, 1));
        return;
    }
    showRateUsDialog();
    PlayerPrefs::SetInt(kCountKey, 0);
}

void MainMenuRateUsHandler::showRateUsDialog() {
    if (!RateUsPrefeb) Log::Warning("MainMenuRateUsHandler: the scene gave no rate-us dialog template");
    Rateusdialogue = RateUsPrefeb.Instantiate();
    engine().time().timeScale = kDialogTimeScale;
}
