/*
 * Logs a call through an empty Ref, then throws; the scheduler adds no second report for this
 * exception type.
 */
#include "platform/engine/Ref.h"

#include "platform/engine/Log.h"

namespace rs {

MissingReferenceError::MissingReferenceError(const std::string& type)
    : std::runtime_error("call through an empty Ref<" + type + ">"), type_(type) {}

void ThrowMissingReference(const std::string& type) {
    Log::Warning("Ref<{}> is empty: its target was destroyed or never set; the call is skipped", type);
    throw MissingReferenceError(type);
}

}  // namespace rs
