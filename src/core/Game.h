#pragma once
// The one place game code imports the platform's namespace.
#include "platform/engine/Engine.h"

using namespace rs;  // NOLINT(google-build-using-namespace)
