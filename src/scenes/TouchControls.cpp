/*
 * Builds the look field and the joystick as siblings under the given parent. Each has a
 * PointerArea that receives the pointer events and hands them to the component beside it through
 * callbacks holding a Ref. The two areas overlap on screen, so their order decides which one a
 * press on the stick reaches.
 */
#include "scenes/TouchControls.h"

#include "platform/engine/Input.h"
#include "platform/input/PointerArea.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

TouchControls BuildTouchControls(GameObject& parent) {
    using namespace rs;
    GameObject* field = GameObject::Create("fixedTouch", &parent);
    field->AddComponent<RectTransform>()->Stretch();
    auto* fieldArea = field->AddComponent<PointerArea>();
    Ref<FixedTouchField> touch = field->AddComponent<FixedTouchField>();
    // The field is wired for press and release alone, while the stick below also takes drags.
    fieldArea->onDown = [touch](const PointerEvent& e) { touch->OnPointerDown(e); };
    fieldArea->onUp = [touch](const PointerEvent& e) { touch->OnPointerUp(e); };

    constexpr float kBase = 300.0f, kKnob = 130.0f;  // canvas units of the 1920 x 1080 reference
    GameObject* stick = GameObject::Create("fixedJoystick", &parent);
    auto* baseRect = stick->AddComponent<RectTransform>();
    baseRect->anchorMin = baseRect->anchorMax = {0, 0};
    baseRect->anchoredPosition = {300, 280};
    baseRect->sizeDelta = {kBase, kBase};
    auto* base = stick->AddComponent<Image>();
    base->color = {1, 1, 1, 0.25f};
    // A corner radius of half the side turns the square into a circle; the knob does the same.
    base->cornerRadius = kBase / 2;
    auto* stickArea = stick->AddComponent<PointerArea>();
    stickArea->anchorMax = {0.4f, 0.6f};  // until the first layout
    stickArea->order = 1;                  // on top of the look field
    Ref<FixedJoystick> joystick = stick->AddComponent<FixedJoystick>();
    stickArea->onDown = [joystick](const PointerEvent& e) { joystick->OnPointerDown(e); };
    stickArea->onDrag = [joystick](const PointerEvent& e) { joystick->OnDrag(e); };
    stickArea->onUp = [joystick](const PointerEvent& e) { joystick->OnPointerUp(e); };
    // Being a child of the stick, the knob is placed relative to the base and moves along with it.
    GameObject* knob = GameObject::Create("Handle", stick);
    auto* knobRect = knob->AddComponent<RectTransform>();
    knobRect->sizeDelta = {kKnob, kKnob};
    auto* knobImage = knob->AddComponent<Image>();
    knobImage->color = {1, 1, 1, 0.6f};
    knobImage->cornerRadius = kKnob / 2;
    // Assigned last because the knob needs the stick as its parent and so cannot exist earlier.
    joystick->handle = knobRect;
    return {joystick, touch};
}
