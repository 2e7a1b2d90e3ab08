#pragma once
// Developer tool: flies the camera it sits on with keyboard and mouse, and saves numbered
// screenshots (F), a timed series while recording (I starts, O stops), and pauses (P).
#include <string>

#include "core/Game.h"

class ScreenShotScript : public Component {
public:
    enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    std::string ImagePrefix = "Image ";
    int imageName = 0;
    int resolutionX = 4;
    float CurrentTime = 0.0f;
    bool TakingScreenShots = false;
    float VideoRecordingFPS = 12.0f;
    bool StartRecording = false;
    bool inScreenShot = false;
    bool paused = false;
    bool AllowMovement = false;
    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;
    float rotationY = 0.0f;
    float MoveSpeed = 20.0f;
    float ZoomAmount = 0.0f;
    float MaxZoom = 100000000.0f;
    float ZoomSpeed = 10.0f;
    bool LockCurser = false;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // The file name the next capture would get; the number is not yet taken.
    std::string FileNameFor(int number) const { return ImagePrefix + std::to_string(number) + ".png"; }

private:
    void TakeScreenShot();
    void MoveCamera();
};
