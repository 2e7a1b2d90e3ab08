#pragma once
// The tanker truck and its delivery screen: on arrival a 7-second progress bar runs while
// the player's controls are locked; then an interstitial and the rate-us prompt follow.
#include "core/Game.h"

namespace rs {
class FillImage;
class Slider;
class Text;
}  // namespace rs

class GasolineTankerFilling : public Component {
public:
    // Published when created.
    static inline Ref<GasolineTankerFilling> instance;

    float FuelAvailable = 0.0f;
    Ref<GameObject> pipes;
    Ref<GameObject> Cam;
    Ref<rs::FillImage> fill;
    Ref<rs::Slider> progress;
    Ref<rs::Text> porgressPerc;
    float time = 0.0f;
    float timerValue = 0.0f;
    Ref<GameObject> oilTanker;
    Ref<Transform> oilTankerInitialPos;

private:
    float fillAm = 0.0f;

public:
    static constexpr float kStepSeconds = 0.07f;

    void Awake() override;

    void StartFillingTanker();
    Routine timer();

private:
    void ShowAd();
    void showRateUsDialog();
};
