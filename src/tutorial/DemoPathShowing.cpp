/*
 * Runs a coroutine that carries one glowing arrow from marker to marker, launched by Start and
 * again by each later OnEnable.
 */
#include "tutorial/DemoPathShowing.h"

void DemoPathShowing::Start() {
    LengthofPatharrows = static_cast<int>(PathArrows.size());
    started_ = true;
    StartCoroutine(ShowPath());
}

void DemoPathShowing::OnEnable() {
    // An OnEnable before Start is ignored: Start launches the routine itself, and two routines
    // would both advance i.
    if (started_) StartCoroutine(ShowPath());
}

Routine DemoPathShowing::ShowPath() {
    while (true) {
        if (i >= static_cast<int>(PathArrows.size())) {
            i = 0;
            if (PathArrows.empty()) co_return;  // nothing to point at; do not spin
            continue;
        }
        Transform& marker = PathArrows[i]->transform();
        Transform& arrow = GlowingArrow->transform();
        arrow.SetPosition(marker.position() + glm::vec3(0.0f, 0.002f, 0.0f));
        arrow.SetRotation(marker.rotation());
        ++i;
        co_await WaitForSeconds{0.2f};
    }
}
