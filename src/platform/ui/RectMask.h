#pragma once
// Clips the element's children to its rectangle (screen canvases).
#include "platform/engine/Component.h"

namespace rs {

class RectMask : public Component {};

}  // namespace rs
