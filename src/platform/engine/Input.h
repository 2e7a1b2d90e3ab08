#pragma once
// Input as game code reads it: named axes and buttons, keys, mouse, touches, pointer events.
// The window's event pump, the gamepad and the control protocol all write here, so game
// code reads one path whatever the device. Keys are named in lower case ("w", "space",
// "left shift", "e", "f12", "escape", "return", "up").
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace rs {

// The kind of device the player used last: touch controls show only for touch.
enum class InputDevice { KeyboardMouse, Gamepad, Touch };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

struct PointerEvent {
    enum class Type { Down, Up, Move };
    Type type = Type::Down;
    int pointerId = 0;              // -1 for the mouse, finger ids for touches
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
};

class Input {
public:
    // Reading ---------------------------------------------------------------------------
    float GetAxis(const std::string& name) const;     // "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"
    static const std::vector<std::string>& AxisNames();
    bool GetButton(const std::string& name) const;     // "Jump", "Fire1", "Submit", "Cancel", "Use", "Sprint", "Pause"
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    bool GetKey(const std::string& key) const;
    bool GetKeyDown(const std::string& key) const;
    bool GetKeyUp(const std::string& key) const;
    bool GetMouseButton(int button) const;              // 0 left, 1 right, 2 middle
    bool GamepadButton(const std::string& button) const { return pad_.count(button) > 0; }
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return mousePosition_; }
    // Mouse motion this frame in pixels (counts of relative motion while the cursor is locked).
    glm::vec2 mouseDelta() const { return mouseDelta_; }
    // The control protocol's `look` drag this frame, pixels; read like a finger's drag.
    glm::vec2 lookDelta() const { return lookDelta_; }
    // Gamepad stick 0 (left) or 1 (right), each axis in [-1, 1].
    glm::vec2 GetStick(int stick) const { return stick == 1 ? sticks_[1] : sticks_[0]; }
    InputDevice lastDevice() const { return lastDevice_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(index); }
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    bool cursorLocked = false;
    bool cursorVisible = true;
    glm::vec2 screenSize{1280.0f, 720.0f};

    // Writing (platform and automation) ------------------------------------------------
    // Engine, once a frame's game code has run: this frame's edges and motion end here, so
    // anything written between frames (events, the control protocol) is seen by the next one.
    void EndFrame();
    void SetKey(const std::string& key, bool down);
    void SetMouseButton(int button, bool down);
    void SetMousePosition(const glm::vec2& position) { mousePosition_ = position; }
    void AddMouseDelta(const glm::vec2& delta);
    void AddLook(const glm::vec2& delta) { lookDelta_ += delta; }
    void AddScroll(float amount) { scroll_ += amount; }
    // Injected axis value held until changed (the protocol's `input`); NaN-free, clamped.
    void SetAxisOverride(const std::string& axis, float value);
    void ClearAxisOverride(const std::string& axis);
    // Gamepad state (sticks in [-1, 1]).
    void SetGamepadStick(int stick, const glm::vec2& value);
    void SetGamepadButton(const std::string& button, bool down);  // "a", "b", "x", "y", "start"
    void TouchDown(int fingerId, const glm::vec2& position);
    void TouchMove(int fingerId, const glm::vec2& position);
    void TouchUp(int fingerId, const glm::vec2& position);
    void AddPointerEvent(const PointerEvent& e) { pointerEvents_.push_back(e); }
    void ReleaseAll();  // window lost focus: nothing stays held

private:
    bool ButtonState(const std::string& name, const std::set<std::string>& keys,
                     const std::set<int>& mouse, const std::set<std::string>& pad) const;
    std::set<std::string> keys_, prevKeys_;
    std::set<int> mouse_, prevMouse_;
    std::set<std::string> pad_, prevPad_;
    std::map<std::string, float> overrides_;
    glm::vec2 sticks_[2]{glm::vec2(0.0f), glm::vec2(0.0f)};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    glm::vec2 lookDelta_{0.0f};
    float scroll_ = 0.0f;
    InputDevice lastDevice_ = InputDevice::KeyboardMouse;
    std::vector<Touch> touches_;
    std::vector<PointerEvent> pointerEvents_;
};

}  // namespace rs
