#pragma once
// Marks a gauge needle; it has no behaviour of its own.
#include "core/Game.h"

class FuelNeedleController : public Component {};
