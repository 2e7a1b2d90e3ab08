/*
 * Looks the service up in the engine and adds one only when none is found.
 */
#include "platform/prefs/PrefsService.h"

namespace rs {

PrefsService& PrefsService::Of(Engine& engine) {
    if (PrefsService* prefs = engine.Get<PrefsService>()) return *prefs;
    return engine.Add(std::make_unique<PrefsService>());
}

}  // namespace rs
