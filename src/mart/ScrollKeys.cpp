/*
 * Turns key presses into grid scrolling, once per press: 180 units for an arrow and 540 for a page
 * at the default step.
 */
#include "platform/engine/Engine.h"
#include "mart/ScrollKeys.h"

#include "platform/engine/Input.h"
#include "platform/ui/ScrollGrid.h"

void ScrollKeys::Update() {
    if (!grid) return;
    const Input& input = engine().input();
    if (input.GetKeyDown("down")) grid->ScrollBy(step);
    if (input.GetKeyDown("up")) grid->ScrollBy(-step);
    if (input.GetKeyDown("page down")) grid->ScrollBy(step * 3.0f);
    if (input.GetKeyDown("page up")) grid->ScrollBy(-step * 3.0f);
}
