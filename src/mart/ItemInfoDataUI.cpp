/*
 * Handles a click on an item in the market list: a locked item opens the panel asking for more XP,
 * and an unlocked one is added to or removed from ItemsList's selection. The click sound plays in
 * both cases.
 */
#include "platform/engine/Log.h"
#include "platform/engine/Engine.h"
#include "mart/ItemInfoDataUI.h"

#include <algorithm>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "economy/UI_Manager.h"
#include "mart/ItemsList.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tutorial/TutorialManager.h"

namespace {
// The picking help counter lives for one run of the application, which is one engine.
const bool kCounterReset = [] {
    StaticResets::Add([] { ItemInfoDataUI::TutorialCounter = 0; });
    return true;
}();
}  // namespace

void ItemInfoDataUI::SelectItem(int) {
    (void)kCounterReset;
    if (Lock->activeSelf()) {
        UI_Manager::instance->GainMoreXP->SetActive(true);
    } else {
        Log::Info("Select item {}", itemIndex);
        std::vector<Ref<ItemInfoDataUI>>& picked = ItemsList::instance->SelectedItemsList;
        // The Selected marker and the list must change together, since the marker alone decides
        // whether a click adds or removes.
        if (Selected->activeSelf()) {
            Selected->SetActive(false);
            std::erase_if(picked, [this](const Ref<ItemInfoDataUI>& e) { return e.get() == this; });
        } else {
            Selected->SetActive(true);
            picked.emplace_back(this);
        }
        // Help follows the first four clicks on unlocked items, counter 0 to 3, with deselecting
        // counted too.
        if (PlayerPrefs::GetInt("ShowTutorial") == 1 && TutorialCounter <= 3) {
            TutorialManager::instance->ShowHelp();
            ++TutorialCounter;
        }
    }
    SoundManager::Instance()->ButtonSoundPlay(AudioClipsSource::Instance->ButtonClick);
}
