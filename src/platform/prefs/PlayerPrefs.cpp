#include "platform/prefs/PlayerPrefs.h"

namespace rs {

PreferenceStore& PlayerPrefs::Store() {
    Engine& engine = Engine::Current();
    if (PrefsService* prefs = engine.Get<PrefsService>()) return prefs->store;
    return engine.Add(std::make_unique<PrefsService>()).store;
}

}  // namespace rs
