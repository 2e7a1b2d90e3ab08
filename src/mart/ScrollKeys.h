#pragma once
// Scrolls a grid with the arrow keys and Page Up / Page Down while it shows.
#include "core/Game.h"

namespace rs {
class ScrollGrid;
}

class ScrollKeys : public Component {
public:
    Ref<rs::ScrollGrid> grid;
    float step = 180.0f;

    void Update() override;
};
