#pragma once

namespace rs {

// Frame timing as game code reads it. Filled by the engine at the start of every frame;
// during FixedUpdate, deltaTime reads fixedDeltaTime.
struct Time {
    float deltaTime = 0.0f;          // scaled, clamped frame time
    float unscaledDeltaTime = 0.0f;  // clamped frame time, ignoring timeScale
    double time = 0.0;               // scaled game seconds since start-up
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;  // the clock's own seconds, never clamped or scaled
    double fixedTime = 0.0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 0.3333f;
    long frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace rs
