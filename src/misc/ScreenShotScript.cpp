/*
 * Turns keyboard and mouse input into numbered screenshots, timed frame sequences and a
 * free-flying camera. FixedUpdate turns the record keys into the TakingScreenShots flag, which
 * Update reads to time the next frame. Single shots and timed frames both end in TakeScreenShot,
 * so they share one number sequence, kept in PlayerPrefs.
 */
#include "misc/ScreenShotScript.h"

#include <algorithm>
#include <cmath>

#include "platform/capture/ScreenCapture.h"
#include "platform/prefs/PlayerPrefs.h"

// Numbering carries on from the saved value: with 7 stored, the next capture is number 8.
void ScreenShotScript::Start() { imageName = PlayerPrefs::GetInt("ImageName"); }

void ScreenShotScript::FixedUpdate() {
    Input& input = engine().input();
    input.cursorLocked = LockCurser;
    input.cursorVisible = !LockCurser;
    if (input.GetKeyUp("f")) TakeScreenShot();
    if (input.GetKeyUp("i")) StartRecording = true;
    if (input.GetKeyUp("o")) {
        StartRecording = false;
        // Drops a capture that Update has scheduled but that has not run yet.
        CancelInvoke(&ScreenShotScript::TakeScreenShot);
    }
    if (StartRecording) {
        TakingScreenShots = true;
    } else {
        TakingScreenShots = false;
        // Runs on each fixed step while not recording, so a time scale set elsewhere is put back
        // to 1 here.
        engine().time().timeScale = 1.0f;
    }
}

void ScreenShotScript::Update() {
    Input& input = engine().input();
    Time& time = engine().time();
    if (AllowMovement) MoveCamera();
    if (input.GetKeyUp("f")) TakeScreenShot();
    if (input.GetKeyUp("p")) {
        if (paused) {
            paused = false;
            time.timeScale = 1.0f;
            Log::Info("Resume");
        } else {
            Log::Info("Pause");
            paused = true;
            time.timeScale = 0.0f;
        }
    }
    if (TakingScreenShots) {
        CurrentTime += time.deltaTime;
        Log::Info("Current time{}", CurrentTime);
        // At 25 frames per second a capture falls due once more than 0.04 s has built up. The
        // excess is dropped, not carried into the next interval.
        if (1.0 / static_cast<double>(VideoRecordingFPS) < CurrentTime) {
            CurrentTime = 0.0f;
            time.timeScale = 0.0f;
            Invoke(&ScreenShotScript::TakeScreenShot, 0.0f);
        }
    }
    if (inScreenShot) {
        Log::Info("Out of Screen Shot");
        inScreenShot = false;
    }
}

void ScreenShotScript::TakeScreenShot() {
    inScreenShot = true;
    Log::Info("Taking Screen Shot");
    ++imageName;
    // Saved before the capture, so a failed one leaves a gap instead of reusing its number.
    PlayerPrefs::SetInt("ImageName", imageName);
    Log::Info("Capturing Screen Shot");
    Screenshots::Capture(FileNameFor(imageName), resolutionX);
    Log::Info("Done Screen Shot Capture");
}

void ScreenShotScript::MoveCamera() {
    Input& input = engine().input();
    Transform& t = transform();
    const float step = MoveSpeed * engine().time().deltaTime;
    if (input.GetKey("w")) t.Translate(glm::vec3(0, 0, -1) * step);
    if (input.GetKey("s")) t.Translate(glm::vec3(0, 0, 1) * step);
    if (input.GetKey("a")) t.Translate(glm::vec3(-1, 0, 0) * step);
    if (input.GetKey("d")) t.Translate(glm::vec3(1, 0, 0) * step);

    const float mouseX = input.GetAxis("Mouse X");
    const float mouseY = input.GetAxis("Mouse Y");
    switch (axes) {
        case RotationAxes::MouseX:
            t.Rotate(glm::vec3(0, 1, 0), mouseX * sensitivityX);
            break;
        case RotationAxes::MouseXAndY: {
            const float yaw = t.localEulerAngles().y + mouseX * sensitivityX;
            // The pitch limits apply to this running total, not to an angle read back from the
            // transform.
            rotationY = std::clamp(rotationY + mouseY * sensitivityY, minimumY, maximumY);
            t.SetLocalEulerAngles({-rotationY, yaw, 0.0f});
            break;
        }
        case RotationAxes::MouseY:
            rotationY = std::clamp(rotationY + mouseY * sensitivityY, minimumY, maximumY);
            t.SetLocalEulerAngles({-rotationY, t.localEulerAngles().y, 0.0f});
            break;
    }

    const float s = input.GetAxis("Mouse ScrollWheel");
    Log::Info("Zoom Value {}", s);
    if (s != 0.0f) {
        ZoomAmount = std::clamp(ZoomAmount + s, -MaxZoom, MaxZoom);
        // The step is capped by the room left after ZoomAmount is updated. With MaxZoom 10, going
        // from 9.5 to 9.75 moves 0.25, but reaching 10 leaves no room and moves nothing.
        const float zoomStep = std::min(std::abs(s), MaxZoom - std::abs(ZoomAmount));
        t.Translate(glm::vec3(0, 0, -1) * ((s >= 0.0f ? 1.0f : -1.0f) * zoomStep * ZoomSpeed));
    }
}
