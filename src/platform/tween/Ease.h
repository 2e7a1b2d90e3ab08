#pragma once
// Easing curves: fraction of time in [0, 1] to fraction of the way (Back curves overshoot).
namespace rs {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
};

// 0 at t = 0 and exactly 1 at t = 1 for every curve.
float EaseValue(Ease ease, float t);

}  // namespace rs
