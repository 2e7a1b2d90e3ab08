#pragma once
#include "core/Game.h"
#include "platform/engine/RendererBounds.h"

class TransformExtensions {
public:
    // The box around every active renderer of the object and its descendants, grown from a
    // zero box at the world origin, so it always contains the origin.
    static Bounds EncapsulateBounds(GameObject& object);
};
