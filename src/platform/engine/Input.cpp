/*
 * Turns raw device writes into the state game code polls. Setters change the current key, mouse
 * and pad sets, and the down and up queries compare these with the previous sets, which EndFrame
 * copies once a frame. Motion, scroll and pointer events add up until EndFrame clears them, while
 * held keys, sticks and axis overrides carry over.
 */
#include "platform/engine/Input.h"

#include <algorithm>
#include <cmath>

namespace rs {
namespace {

struct ButtonBinding {
    std::set<std::string> keys;
    std::set<int> mouse;
    std::set<std::string> pad;
};

// A button counts as held when any one of its bindings is. Bindings may overlap: "space" drives
// both Jump and Submit, and mouse button 0 both Fire1 and Use.
const std::map<std::string, ButtonBinding>& Buttons() {
    static const std::map<std::string, ButtonBinding> buttons = {
        {"Jump", {{"space"}, {}, {"x"}}},
        {"Fire1", {{"left ctrl"}, {0}, {"righttrigger"}}},
        {"Use", {{"e"}, {0}, {"a"}}},
        {"Sprint", {{"left shift"}, {}, {"leftstick"}}},
        {"Submit", {{"return", "space"}, {}, {"a"}}},
        {"Cancel", {{"escape"}, {}, {"b"}}},
        {"Pause", {{}, {}, {"start"}}},
    };
    return buttons;
}

// Two keys for the same direction count once, so "d" with "right" gives 1, and opposite directions
// cancel to 0.
float KeyAxis(const std::set<std::string>& keys, const char* plus1, const char* plus2, const char* minus1,
              const char* minus2) {
    if (keys.empty()) return 0.0f;  // asked every frame, nearly always with no key down
    float v = 0.0f;
    if (keys.count(plus1) || keys.count(plus2)) v += 1.0f;
    if (keys.count(minus1) || keys.count(minus2)) v -= 1.0f;
    return v;
}

}  // namespace

void Input::EndFrame() {
    prevKeys_ = keys_;
    prevMouse_ = mouse_;
    prevPad_ = pad_;
    mouseDelta_ = glm::vec2(0.0f);
    lookDelta_ = glm::vec2(0.0f);
    scroll_ = 0.0f;
    pointerEvents_.clear();
    // Ended touches live for one frame so readers see the Ended phase.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // This must follow the removal above; otherwise ended touches would become Stationary and
    // never leave the list.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
}

const std::vector<std::string>& Input::AxisNames() {
    static const std::vector<std::string> names = {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"};
    return names;
}

float Input::GetAxis(const std::string& name) const {
    // An override replaces the live value instead of adding to it, and is found before the name is
    // checked, so it also works for names outside AxisNames.
    if (auto it = overrides_.find(name); it != overrides_.end()) return it->second;
    // Keys and stick are summed, then clamped: "d" with the stick at 0.5 makes 1.5 and reads as 1,
    // while "d" with the stick at -0.25 reads as 0.75.
    if (name == "Horizontal")
        return std::clamp(KeyAxis(keys_, "d", "right", "a", "left") + sticks_[0].x, -1.0f, 1.0f);
    if (name == "Vertical")
        return std::clamp(KeyAxis(keys_, "w", "up", "s", "down") + sticks_[0].y, -1.0f, 1.0f);
    // Mouse axes in the usual engine units: pixels times 0.1.
    if (name == "Mouse X") return (mouseDelta_.x + lookDelta_.x) * 0.1f;
    if (name == "Mouse Y") return (mouseDelta_.y + lookDelta_.y) * 0.1f;
    if (name == "Mouse ScrollWheel") return scroll_;
    return 0.0f;
}

// The sets are parameters so that one lookup can answer for both this frame and the previous one.
// An unknown button name is simply not held.
bool Input::ButtonState(const std::string& name, const std::set<std::string>& keys, const std::set<int>& mouse,
                        const std::set<std::string>& pad) const {
    auto it = Buttons().find(name);
    if (it == Buttons().end()) return false;
    for (const auto& k : it->second.keys)
        if (keys.count(k)) return true;
    for (int b : it->second.mouse)
        if (mouse.count(b)) return true;
    for (const auto& p : it->second.pad)
        if (pad.count(p)) return true;
    return false;
}

bool Input::GetButton(const std::string& name) const { return ButtonState(name, keys_, mouse_, pad_); }
// The edge belongs to the button, not to a single key: pressing pad "x" while "space" is already
// held gives no second Jump, and the up edge comes only once both are released.
bool Input::GetButtonDown(const std::string& name) const {
    return GetButton(name) && !ButtonState(name, prevKeys_, prevMouse_, prevPad_);
}
bool Input::GetButtonUp(const std::string& name) const {
    return !GetButton(name) && ButtonState(name, prevKeys_, prevMouse_, prevPad_);
}
bool Input::GetKey(const std::string& key) const { return keys_.count(key) > 0; }
bool Input::GetKeyDown(const std::string& key) const { return keys_.count(key) && !prevKeys_.count(key); }
bool Input::GetKeyUp(const std::string& key) const { return !keys_.count(key) && prevKeys_.count(key); }
bool Input::GetMouseButton(int b) const { return mouse_.count(b) > 0; }
bool Input::GetMouseButtonDown(int b) const { return mouse_.count(b) && !prevMouse_.count(b); }
bool Input::GetMouseButtonUp(int b) const { return !mouse_.count(b) && prevMouse_.count(b); }

// Only a press changes the last device, so letting go of a key after switching to a gamepad does
// not switch it back. Repeated presses of a held key leave the set unchanged and make no new edge.
void Input::SetKey(const std::string& key, bool down) {
    if (down) lastDevice_ = InputDevice::KeyboardMouse;
    if (down) keys_.insert(key);
    else keys_.erase(key);
}

void Input::SetMouseButton(int button, bool down) {
    if (down) lastDevice_ = InputDevice::KeyboardMouse;
    if (down) mouse_.insert(button);
    else mouse_.erase(button);
}

void Input::AddMouseDelta(const glm::vec2& delta) {
    mouseDelta_ += delta;
    if (delta != glm::vec2(0.0f)) lastDevice_ = InputDevice::KeyboardMouse;
}

void Input::SetAxisOverride(const std::string& axis, float value) {
    // std::clamp would let NaN through, so it is replaced first. Infinity also becomes 0 here, not
    // 1.
    if (!std::isfinite(value)) value = 0.0f;
    overrides_[axis] = std::clamp(value, -1.0f, 1.0f);
}

void Input::ClearAxisOverride(const std::string& axis) { overrides_.erase(axis); }

void Input::SetGamepadStick(int stick, const glm::vec2& value) {
    if (stick < 0 || stick > 1) return;
    sticks_[stick] = glm::clamp(value, glm::vec2(-1.0f), glm::vec2(1.0f));
    // Small deflections do not claim the device: (0.3, 0.3) has length 0.42 and is ignored, (0.4,
    // 0.4) has 0.57 and counts.
    if (glm::length(sticks_[stick]) > 0.5f) lastDevice_ = InputDevice::Gamepad;
}

void Input::SetGamepadButton(const std::string& button, bool down) {
    if (down) lastDevice_ = InputDevice::Gamepad;
    if (down) pad_.insert(button);
    else pad_.erase(button);
}

void Input::TouchDown(int fingerId, const glm::vec2& position) {
    lastDevice_ = InputDevice::Touch;
    touches_.push_back(Touch{fingerId, position, glm::vec2(0.0f), TouchPhase::Began});
    pointerEvents_.push_back(PointerEvent{PointerEvent::Type::Down, fingerId, position});
}

void Input::TouchMove(int fingerId, const glm::vec2& position) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) {
            // The delta is taken before the position is overwritten, and it accumulates: moves
            // from x 10 to 14 and then 20 in one frame give 10.
            t.deltaPosition += position - t.position;
            t.position = position;
            // Began is kept for its whole first frame even if the finger moves, so readers do not
            // miss the start.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        }
    pointerEvents_.push_back(PointerEvent{PointerEvent::Type::Move, fingerId, position});
}

// A tap that starts and ends within one frame reads only as Ended in the touch list; the pointer
// events still hold both Down and Up.
void Input::TouchUp(int fingerId, const glm::vec2& position) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) {
            t.deltaPosition += position - t.position;
            t.position = position;
            t.phase = TouchPhase::Ended;
        }
    pointerEvents_.push_back(PointerEvent{PointerEvent::Type::Up, fingerId, position});
}

// The previous sets are kept, so keys and buttons held last frame still report their up edge.
// Touches stay listed as Canceled until EndFrame drops them, and axis overrides are not affected.
void Input::ReleaseAll() {
    keys_.clear();
    mouse_.clear();
    pad_.clear();
    sticks_[0] = sticks_[1] = glm::vec2(0.0f);
    for (Touch& t : touches_) t.phase = TouchPhase::Canceled;
}

}  // namespace rs
