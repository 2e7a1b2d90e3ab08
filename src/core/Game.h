#pragma once
// The one place game code imports the platform's namespace. Only the object model comes with
// it; a file includes the other engine headers it uses (Engine.h, Log.h, Random.h, ...), so
// touching one of them rebuilds only its users.
#include "platform/engine/GameObject.h"

using namespace rs;  // NOLINT(google-build-using-namespace)
