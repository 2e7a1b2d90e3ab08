#pragma once
// The interaction kit's first-person player: the view (the body's yaw, the camera's pitch)
// that its walker turns, `Aim`, which turns the view onto a world point for the control
// protocol's `interact`, and the desktop's look.
//
// Desktop look: while the player is in play (active, time running, no panel of `panels`
// open) and the last input did not come from a touch screen, the mouse is captured
// (relative motion, hidden cursor) and every count of motion turns the view by
// `mouseSensitivity` degrees; the gamepad's right stick turns it at `stickDegreesPerSecond`.
// Otherwise the cursor is free and visible. Full-screen ads free it by themselves. The
// walker that derives from this class adds its own movement and touch look and calls
// `Update` of this class once a frame.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace rs {

class PanelStack;
class Transform;

class FirstPersonPlayer : public Component {
public:
    static constexpr float kDefaultMouseSensitivity = 0.12f;
    static constexpr float kMinMouseSensitivity = 0.02f;
    static constexpr float kMaxMouseSensitivity = 0.6f;

    Ref<Transform> cameraTransform;
    // Open panels free the cursor and stop the look; none: only time and activity count.
    Ref<PanelStack> panels;
    float minPitch = -80.0f;
    float maxPitch = 80.0f;
    float mouseSensitivity = kDefaultMouseSensitivity;  // degrees per count of mouse motion
    float stickDegreesPerSecond = 140.0f;
    bool captureMouse = true;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }  // positive looks up
    void SetView(float yawDegrees, float pitchDegrees);
    // Faces the body and camera so the camera's forward passes through `worldPoint`.
    void Aim(const glm::vec3& worldPoint);

    // Active, time running and no panel open: the view may turn.
    bool InPlay() const;
    bool mouseCaptured() const { return captured_; }

    void Start() override;
    // Captures or frees the mouse, then turns by the captured mouse and the right stick.
    void Update() override;
    void OnDisable() override;

protected:
    // Takes up a turn of the body or camera made by someone else (a teleport, a cut-scene).
    void ReadOutsideTurns();

private:
    void ApplyView();
    void ReadView();
    void SetCapture(bool captured);
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    bool captured_ = false;
    glm::quat appliedBody_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat appliedCamera_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace rs
