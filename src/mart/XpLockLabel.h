#pragma once
// The text on a market entry's lock overlay: how much XP unlocks the entry it sits on.
#include "core/Game.h"

namespace rs {
class Text;
}

class XpLockLabel : public Component {
public:
    Ref<rs::Text> label;

    void Start() override;
};
