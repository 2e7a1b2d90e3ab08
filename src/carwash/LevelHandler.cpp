/*
 * Drives the level selection screen. Start takes off the covers of levels opened by earlier wins,
 * ChangeSceneAndLevel stores a choice in GameManager and restarts the highlight, and the two
 * buttons change scene. The highlight's progress lives in the shared fill value, so just one Fill
 * routine may run at a time, tracked by filling_.
 */
#include "carwash/LevelHandler.h"

#include <algorithm>

#include "carwash/LevelSounds.h"
#include "core/GameManager.h"

void LevelHandler::Start() {
    const int won = Gdata ? Gdata->levelCompleted : 0;
    const int last = static_cast<int>(leveUnlockMode1.size()) - 1;
    // With 2 levels won, covers 1 and 2 come off. The smaller bound stops at the last cover, and
    // an empty list gives last = -1, so the loop never runs.
    for (int i = 1; i <= std::min(won, last); ++i)
        if (leveUnlockMode1[static_cast<std::size_t>(i)]) leveUnlockMode1[static_cast<std::size_t>(i)]->SetActive(false);
}

bool LevelHandler::Unlocked(int level) const {
    if (level == 0) return true;
    if (level < 0 || static_cast<std::size_t>(level) >= leveUnlockMode1.size()) return false;
    const Ref<GameObject>& cover = leveUnlockMode1[static_cast<std::size_t>(level)];
    // An empty entry counts as unlocked, while an index outside the list counts as locked.
    return !cover || !cover->activeSelf();
}

void LevelHandler::ChangeSceneAndLevel(int level) {
    if (GameManager::Instance) GameManager::Instance->LevelSelected = level;
    for (const Ref<rs::FillImage>& h : Hovers)
        if (h) h->fillAmount = 0.0f;
    // One highlight at a time: a fill still running for the previous choice would go on
    // filling its entry from the shared value.
    if (filling_) StopCoroutine(filling_);
    filling_ = 0;
    fill = 0.0f;
    const bool known = level >= 0 && static_cast<std::size_t>(level) < Hovers.size();
    if (known && Hovers[static_cast<std::size_t>(level)]) filling_ = StartCoroutine(Fill(Hovers[static_cast<std::size_t>(level)]));
    if (InfoText && level >= 0 && static_cast<std::size_t>(level) < LevelInfo.size())
        InfoText->text = LevelInfo[static_cast<std::size_t>(level)];
    LevelSounds::Click();
}

rs::Routine LevelHandler::Fill(Ref<rs::FillImage> image) {
    // The first pass shows 0, then each 0.02-second wait adds 0.05, so filling takes about 20
    // steps or 0.4 seconds.
    while (image && image->fillAmount < 1.0f) {
        image->fillAmount = std::min(fill, 1.0f);
        co_await rs::WaitForSeconds{FillInterval};
        fill += FillStep;
    }
    fill = 0.0f;
    // Cleared so that the next choice does not try to stop a routine that has already ended.
    filling_ = 0;
}

void LevelHandler::NextButtonPressed() {
    if (GameManager::Instance) GameManager::Instance->ChangeScene("Loading");
    LevelSounds::Click();
}

void LevelHandler::PressedBackButton() {
    if (GameManager::Instance) {
        GameManager::Instance->flag = false;
        GameManager::Instance->ChangeScene("MainManu");
    }
    LevelSounds::Click();
}
