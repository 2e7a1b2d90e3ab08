#pragma once
// The saved mouse sensitivity ("MouseSensitivity", float, degrees of turn per count of mouse
// motion, 0.02 to 0.6, 0.12 when absent). A stored value outside the range, or not a number,
// reads as the default with a warning; the store keeps it until the player sets another.
class MouseSensitivity {
public:
    static constexpr const char* kKey = "MouseSensitivity";
    static float Read();
    // Stores `value` clamped to the range; returns what was stored.
    static float Write(float value);
};
