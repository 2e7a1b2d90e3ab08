/*
 * Looks up the current engine's store on each call, caching nothing.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "platform/prefs/PrefsService.h"

namespace rs {

PreferenceStore& PlayerPrefs::Store() { return PrefsService::Of(Engine::Current()).store; }

}  // namespace rs
