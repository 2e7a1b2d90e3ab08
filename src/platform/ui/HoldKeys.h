#pragma once
// Holds the Button on the same object while any of `keys` (keyboard names) or `padButtons`
// is down, as a finger on it would: a press when the first goes down, a release when the
// last comes up. A button already held by a pointer is left to the pointer.
#include <set>
#include <string>

#include "platform/engine/Component.h"

namespace rs {

class HoldKeys : public Component {
public:
    std::set<std::string> keys;
    std::set<std::string> padButtons;

    void Update() override;
    void OnDisable() override;

private:
    bool Down() const;
    bool holding_ = false;
};

}  // namespace rs
