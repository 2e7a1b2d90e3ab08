/*
 * Moves the record between memory and the preference store. The first instance claims the slot and
 * outlives scene loads; LoadData restores three numbers, and SaveData writes the whole record,
 * loading first if that has not happened yet.
 */
#include "core/PersistentDataManager.h"

#include "platform/prefs/PlayerPrefs.h"

void PersistentDataManager::GetInstance() {
    if (instance && instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void PersistentDataManager::LoadData() {
    // Set before the outcome is known, so a missing or unreadable record also counts as loaded and
    // a later save does not try again.
    loaded_ = true;
    const std::string text = PlayerPrefs::GetString("GameData");
    std::string why;
    const auto record = GameData::ParseRestored(text, &why);
    if (!record) {
        if (!text.empty()) Log::Warning("The saved GameData could not be read ({}); keeping the record as built", why);
        Log::Info("Game is played first time. No GameData found.");
        return;
    }
    Log::Info("GameData loaded from the preference store");
    // The values go into the existing object instead of a new one, so other holders of the shared
    // pointer see them.
    gameData->PlayerSelected = record->PlayerSelected;
    gameData->levelCompleted = record->levelCompleted;
    gameData->Coins = record->Coins;
}

void PersistentDataManager::SaveData() {
    if (!loaded_) LoadData();
    PlayerPrefs::SetString("GameData", gameData->ToJson());
    PlayerPrefs::Save();
    Log::Info("GameData saved to the preference store: " + PlayerPrefs::GetString("GameData"));
}
