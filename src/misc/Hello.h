#pragma once
#include "core/Game.h"

// A marker some scene objects carry; it does nothing.
class Hello : public Component {};
