/*
 * Switches the graphics under `targets` on or off by whether the last input device was touch, with
 * `exceptTouch` inverting the answer.
 */
#include "platform/input/TouchOnlyGraphics.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"

namespace rs {

// Applied without comparing, since `shown_` starts true whatever state the graphics are in; Update
// then acts only on changes.
void TouchOnlyGraphics::Start() { Show((engine().input().lastDevice() == InputDevice::Touch) != exceptTouch); }

void TouchOnlyGraphics::Update() {
    const bool show = (engine().input().lastDevice() == InputDevice::Touch) != exceptTouch;
    if (show != shown_) Show(show);
}

void TouchOnlyGraphics::Show(bool show) {
    shown_ = show;
    for (const Ref<GameObject>& target : targets)
        if (GameObject* o = target.get())
            for (Graphic* g : o->GetComponentsInChildren<Graphic>(true)) g->SetEnabled(show);
}

}  // namespace rs
