#pragma once
// The loading screens' bar: its fill image runs from where it stands to full over the
// screen's wait. Real time, like the wait itself, so a slowed game does not hold it back.
#include "core/Game.h"

namespace rs {
class FillImage;
}

class LoadingBar {
public:
    static void Fill(const Ref<rs::FillImage>& bar, float seconds);
};
