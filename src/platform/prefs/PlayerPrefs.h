#pragma once
// Game code's door to the running engine's preference store, in the spelling the game's
// components use: PlayerPrefs::GetInt("TotalCoins"), PlayerPrefs::Save().
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsService.h"  // the executable adds the service through this header

namespace rs {

class PlayerPrefs {
public:
    static PreferenceStore& Store();

    static std::int32_t GetInt(std::string_view key, std::int32_t def = 0) { return Store().GetInt(key, def); }
    static float GetFloat(std::string_view key, float def = 0.0f) { return Store().GetFloat(key, def); }
    static std::string GetString(std::string_view key, std::string_view def = {}) { return Store().GetString(key, def); }
    static void SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    // The game's explicit flush.
    static void Save() { Store().Flush(); }
};

}  // namespace rs
