#pragma once
// The engine's preference store. The executable opens it in the data directory at start-up;
// an engine that never did (tests, tools) gets an empty in-memory store on first use. The
// store is written out (checkpointed and synced) when a scene has loaded, when the
// application goes to the background and when it quits.
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace rs {

class PrefsService : public EngineModule {
public:
    PreferenceStore store;

    // The engine's service, added on first use.
    static PrefsService& Of(Engine& engine);

    void OnQuit(Engine&) override { store.Flush(); }
    void OnSceneLoaded(Engine&, Scene&) override { store.Flush(); }
    void OnPause(Engine&, bool paused) override {
        if (paused) store.Flush();
    }
};

}  // namespace rs
