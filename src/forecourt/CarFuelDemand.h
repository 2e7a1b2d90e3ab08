#pragma once
// One car's fuel demand, price and patience at the pump. The path mover's end-of-path event
// calls CarReadyForFuel (end of the enter path) and OnPathComplete (end of the exit path).
#include <vector>

#include "core/Game.h"

namespace rs {
class Animator;
class FillImage;
}  // namespace rs

class CarFuelDemand : public Component {
public:
    std::vector<float> fuelDemand;
    float CurrentFuelDemand = 0.0f;
    Ref<rs::Animator> CarFuelTankCover;
    Ref<GameObject> FuelTank;
    bool isReady = false;
    Ref<Transform> GasNozzlePositionInCarTank;
    int PriceToPay = 0;
    // What a whole litre costs; the pump's screen and the price totem show it too.
    static constexpr int kCoinsPerLitre = 5;
    Ref<GameObject> TimerObj;
    std::vector<float> WaitTime;
    Ref<rs::FillImage> timer;
    int currentWaitTime = 0;

private:
    int timerValue = 0;

public:
    std::vector<Ref<GameObject>> AngryEmoji;
    bool StopTimer = false;

    void Start() override;

    // One step per second of real time until patience runs out or filling begins.
    Routine StartTimer();
    void WaitTimeUp();
    void CarReadyForFuel();
    void CloseFuelTank();
    void OnPathComplete();
    void FuelComplete() {}

    // Seconds waited at the pump so far.
    int secondsWaited() const { return timerValue; }

private:
    void CountDownTimer();
    void OpenFuelTank();
};
