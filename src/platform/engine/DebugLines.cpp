/*
 * Finds the engine's line collector, adding it on first use.
 */
#include "platform/engine/DebugLines.h"

namespace rs {

DebugLines& DebugLines::Of(Engine& engine) {
    if (DebugLines* lines = engine.Get<DebugLines>()) return *lines;
    return engine.Add(std::make_unique<DebugLines>());
}

}  // namespace rs
