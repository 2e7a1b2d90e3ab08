#pragma once
#include "core/Game.h"

// A marker for on-screen control objects; it has no fields and no behaviour.
class CommonOnScreenControl : public Component {};
