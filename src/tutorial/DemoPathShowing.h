#pragma once
// A guide path's animation: a glowing arrow that rests 0.2 s on each arrow marker in walking
// order, then jumps back to the first, for as long as the path is shown.
#include <vector>

#include "core/Game.h"

class DemoPathShowing : public Component {
public:
    Ref<GameObject> GlowingArrow;
    std::vector<Ref<GameObject>> PathArrows;
    int LengthofPatharrows = 0;
    int i = 0;

    void Start() override;
    // Hiding the path stops its routine; showing it again picks the loop up where it was.
    void OnEnable() override;

private:
    Routine ShowPath();
    bool started_ = false;
};
