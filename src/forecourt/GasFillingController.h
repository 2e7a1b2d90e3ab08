#pragma once
// The forecourt: spawns waves of cars along the enter path, turns the gauge's demand needle
// for the car at the pump, and runs the fuelling minigame (fill button, filling needle,
// payment, completion).
#include <string>
#include <vector>

#include "core/Game.h"
#include "platform/engine/Template.h"

namespace rs {
class WaypointPath;
}

class CarFuelDemand;

class GasFillingController : public Component {
public:
    // Published when it starts.
    static inline Ref<GasFillingController> instance;

    std::vector<Template> cars;
    int MaxCarsToSpawn = 1;
    int NoOfCarsToSpawn = 0;
    std::vector<Ref<Transform>> CarsSpawnPosition;
    std::vector<Ref<GameObject>> CarsSpawned;
    Ref<GameObject> GasNozzle;
    Ref<GameObject> GasNozzlePositionInital;
    Ref<GameObject> GasNozzleDummy;
    Ref<GameObject> GasNozzleCamera;
    Ref<GameObject> FuelDemandNeedle;
    Ref<GameObject> FuelFillingNeedle;
    Ref<CarFuelDemand> currentCarServing;
    Ref<GameObject> FuelTankForCars_Interactable;
    Ref<rs::WaypointPath> carExitPath;
    Ref<rs::WaypointPath> carEnterPath;
    Ref<GameObject> Zell_player;
    Ref<GameObject> Zell_interaction;
    Ref<GameObject> GasNozzlePipe;
    bool StartFillingFuel = false;
    int currentValue = 0;
    float CurrentAngle = 0.0f;
    Ref<GameObject> GasNozzlePutBack;
    float FuelDemandNeedleAngle = 0.0f;
    // Completed fuellings since the last interstitial / rate-us prompt; kept across scene loads.
    static inline int AdCounter = 0;
    static inline int RateUsCounter = 0;

    void Start() override;
    void FixedUpdate() override;

    void SpawnCars();
    void SetFuelNeedle();
    // The player has put the nozzle in the car: hide the player, stop the car's patience.
    void CarReadyForFuel();
    void OnFillFuelButtonPressed();
    void OnFillFuelButtonReleased();
    void FuelFillingComplete();

    // Sends the nozzle back to its rest place on the pump, its body kinematic.
    void ReturnNozzleToRest();

    // The needle angle in degrees for `litres`: the single-precision product, then the sum.
    static float NeedleAngle(float litres);
    // Litres filled for a `currentValue` count.
    static float LitresFor(int counts);

private:
    void SetScale();
    static void ShowAd();
    static void ShowRateUS();
};
