#pragma once
// Game code's door to the preference store of the running engine. The executable opens the
// store in the data directory; an engine without one (tests) gets an empty in-memory store.
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace rs {

// Owns the store for the engine and writes it out when the application pauses or quits.
class PrefsService : public EngineModule {
public:
    PreferenceStore store;
    void OnQuit(Engine&) override { store.Flush(); }
    void OnPause(Engine&, bool paused) override {
        if (paused) store.Flush();
    }
};

class PlayerPrefs {
public:
    static PreferenceStore& Store();
    static int GetInt(std::string_view key, int def = 0) { return Store().GetInt(key, def); }
    static float GetFloat(std::string_view key, float def = 0.0f) { return Store().GetFloat(key, def); }
    static std::string GetString(std::string_view key, std::string_view def = {}) { return Store().GetString(key, def); }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static void Save() { Store().Flush(); }
};

}  // namespace rs
