/*
 * Each car draws a demand and a patience in Start, then waits for the path mover's events.
 * Reaching the pump makes it the forecourt's current car and starts a countdown with one-second
 * steps. That countdown ends when StopTimer is set, because fuelling has begun, or when patience
 * runs out and the car leaves angry along the exit path. The end of the exit path destroys the
 * car.
 */
#include "forecourt/CarFuelDemand.h"

#include <algorithm>
#include <cmath>

#include "audio/clips/GameClips.h"
#include "economy/UI_Manager.h"
#include "forecourt/GasFillingController.h"
#include "forecourt/VehicleWheelsRotation.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/paths/PathMover.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/FillImage.h"

namespace {
void RemoveCar(std::vector<Ref<GameObject>>& cars, const GameObject* car) {
    cars.erase(std::remove_if(cars.begin(), cars.end(), [car](const Ref<GameObject>& c) { return c.get() == car; }),
               cars.end());
}
}  // namespace

void CarFuelDemand::Start() {
    TimerObj->SetActive(false);
    Random& random = engine().random();
    CurrentFuelDemand = fuelDemand[static_cast<std::size_t>(random.Range(0, static_cast<int>(fuelDemand.size()) - 1))];
    // The demand is cut to whole litres before pricing, so 19.5 L costs 19 * 5 = 95 coins.
    PriceToPay = static_cast<int>(std::trunc(CurrentFuelDemand)) * kCoinsPerLitre;
    currentWaitTime = random.Range(30, 319);
}

Routine CarFuelDemand::StartTimer() {
    while (true) {
        // StopTimer is noticed at the next step, up to about a second late, and WaitTimeUp then
        // returns at once. Testing the limit before dividing also keeps a zero wait time out of
        // the division below.
        if (timerValue >= currentWaitTime || StopTimer) {
            WaitTimeUp();
            co_return;
        }
        timer->fillAmount = static_cast<float>(timerValue) / static_cast<float>(currentWaitTime);
        ++timerValue;
        co_await WaitForSecondsRealtime{1.0f};
    }
}

void CarFuelDemand::WaitTimeUp() {
    if (StopTimer) return;
    GasFillingController& forecourt = *GasFillingController::instance;
    const int face = engine().random().Range(0, static_cast<int>(AngryEmoji.size()) - 1);
    AngryEmoji[static_cast<std::size_t>(face)]->SetActive(true);
    GameClips::Play("car_leaving_angry");
    CloseFuelTank();
    PathMover* mover = GetComponent<PathMover>();
    mover->SetPath(forecourt.carExitPath);
    mover->StartMoving();
    forecourt.FuelTankForCars_Interactable->SetActive(false);
    // The car has to leave CarsSpawned before currentCarServing is cleared, as that reference is
    // how it is found. A shorter list lets SpawnCars send the next wave.
    if (CarFuelDemand* serving = forecourt.currentCarServing.get()) RemoveCar(forecourt.CarsSpawned, &serving->gameObject());
    forecourt.currentCarServing.reset();
    TimerObj->SetActive(false);
}

void CarFuelDemand::CarReadyForFuel() {
    GasFillingController& forecourt = *GasFillingController::instance;
    const PathMover* mover = GetComponent<PathMover>();
    if (!mover || mover->path != forecourt.carEnterPath) return;
    OpenFuelTank();
    // SetFuelNeedle reads the demand through currentCarServing, so this assignment has to come
    // first.
    forecourt.currentCarServing = this;
    forecourt.SetFuelNeedle();
    Transform& tank = forecourt.FuelTankForCars_Interactable->transform();
    tank.SetPosition(FuelTank->transform().position());
    tank.SetRotation(FuelTank->transform().rotation());
    forecourt.FuelTankForCars_Interactable->SetActive(true);
    if (PlayerPrefs::GetInt("ShowTutorial") == 0) UI_Manager::instance->SetNotificationISCustomer(false);
    CountDownTimer();
    if (auto* wheels = GetComponent<VehicleWheelsRotation>()) wheels->local = false;
}

void CarFuelDemand::CountDownTimer() {
    timer->fillAmount = 0.0f;
    timerValue = 0;
    TimerObj->SetActive(true);
    StartCoroutine(StartTimer());
}

void CarFuelDemand::OpenFuelTank() { CarFuelTankCover->SetBool("Open", true); }

void CarFuelDemand::CloseFuelTank() { CarFuelTankCover->SetBool("Open", false); }

void CarFuelDemand::OnPathComplete() {
    GasFillingController& forecourt = *GasFillingController::instance;
    const PathMover* mover = GetComponent<PathMover>();
    if (!mover || mover->path != forecourt.carExitPath) return;
    // Both ways of leaving the pump already take the car off the list, so this normally finds
    // nothing to remove.
    RemoveCar(forecourt.CarsSpawned, &gameObject());
    Destroy(&gameObject(), 0.2f);
}
