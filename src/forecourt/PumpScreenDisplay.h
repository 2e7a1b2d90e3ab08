#pragma once
// The pump's own screen: litres and price of the fuelling in progress, read from the
// forecourt each frame; "READY" between cars.
#include "core/Game.h"

namespace rs {
class Text;
}

class PumpScreenDisplay : public Component {
public:
    Ref<rs::Text> litres;
    Ref<rs::Text> price;

    void Update() override;

private:
    int shownCounts_ = -1;
};
