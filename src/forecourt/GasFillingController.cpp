/*
 * Runs the forecourt as a cycle on timers and the physics step. SpawnCars sends cars in, and the
 * one that reaches the pump becomes currentCarServing and sets the target angle. While the fill
 * button is held, FixedUpdate advances the filling needle until the two angles match; SetScale
 * then pays the player, and FuelFillingComplete restores the controls, books the fuel and sends
 * the car away. currentCarServing has to stay set through that whole chain.
 */
#include "forecourt/GasFillingController.h"

#include <algorithm>

#include "ads/AdsHandler.h"
#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "core/BehaviourExtensions.h"
#include "economy/ScoreManager.h"
#include "economy/UI_Manager.h"
#include "forecourt/CarFuelDemand.h"
#include "forecourt/GeneralNumber.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/paths/PathMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
// The counters live for the run; a new engine is a new run.
const bool kCountersReset = [] {
    StaticResets::Add([] {
        GasFillingController::AdCounter = 0;
        GasFillingController::RateUsCounter = 0;
    });
    return true;
}();

constexpr glm::vec4 kNeedleMetColour{1.0f, 0.92156863f, 0.015686275f, 1.0f};
// At 5 counts per physics step and 80 per litre, one litre takes 16 steps.
constexpr int kCountsPerStep = 5;
constexpr int kCountsPerLitre = 80;
}  // namespace

float GasFillingController::LitresFor(int counts) { return static_cast<float>(counts) / static_cast<float>(kCountsPerLitre); }

// Falls 2.35 degrees per litre from 94 at empty: 20 L gives -47 + 94 = 47. Both needles get their
// angle from this function, so equal litres give identical floats for the comparison in
// FixedUpdate.
float GasFillingController::NeedleAngle(float litres) {
    const float product = litres * -2.35f;
    return product + 94.0f;
}

void GasFillingController::Start() {
    (void)kCountersReset;
    UI_Manager::instance->FuelAvailable->text = GeneralNumber(PlayerPrefs::GetFloat("TotalFuel")) + " L";
    // Published only here, so code that may run earlier has to test instance for null, as
    // GasPumpZellPickup::Update does.
    instance = this;
    BehaviourExtensions::CallWithDelay(*this, [this] { SpawnCars(); }, 8.0f);
}

void GasFillingController::SpawnCars() {
    // A new wave waits until at most one car is left in the list; the check repeats every 15
    // seconds whether or not cars were spawned.
    if (CarsSpawned.size() <= 1) {
        Random& random = engine().random();
        NoOfCarsToSpawn = random.Range(1, MaxCarsToSpawn);
        for (int i = 0; i < NoOfCarsToSpawn; ++i) {
            const Template& chosen = cars[static_cast<std::size_t>(random.Range(0, static_cast<int>(cars.size()) - 1))];
            GameObject* car = chosen.Instantiate();
            CarsSpawned.emplace_back(car);
            // Each car in a wave takes its own place, so CarsSpawnPosition needs at least
            // MaxCarsToSpawn entries.
            const Ref<Transform>& place = CarsSpawnPosition[static_cast<std::size_t>(i)];
            car->transform().SetPosition(place->position());
            car->transform().SetRotation(place->rotation());
            PathMover* mover = car->GetComponent<PathMover>();
            mover->SetPath(carEnterPath);
            mover->StartMoving();
        }
    }
    BehaviourExtensions::CallWithDelay(*this, [this] { SpawnCars(); }, 15.0f);
}

void GasFillingController::SetFuelNeedle() {
    // Set at once although the needle takes 3 seconds to turn; FixedUpdate compares against this
    // value, not the drawn needle.
    FuelDemandNeedleAngle = NeedleAngle(currentCarServing->CurrentFuelDemand);
    Tween::LocalRotate(FuelDemandNeedle->transform(), glm::vec3(0.0f, 0.0f, FuelDemandNeedleAngle), 3.0f);
}

void GasFillingController::CarReadyForFuel() {
    Zell_player->SetActive(false);
    Zell_interaction->SetActive(false);
    UI_Manager::instance->PlayerControls->SetActive(false);
    currentCarServing->StopTimer = true;
}

void GasFillingController::OnFillFuelButtonPressed() {
    SoundManager::Instance()->GasFillingSoundPlay(AudioClipsSource::Instance->GasFillSound);
    StartFillingFuel = true;
}

void GasFillingController::OnFillFuelButtonReleased() {
    SoundManager::Instance()->GasFillingSoundStop(AudioClipsSource::Instance->GasFillSound);
    // currentValue is kept, so pressing again resumes where the filling stopped.
    StartFillingFuel = false;
}

void GasFillingController::FixedUpdate() {
    // Once the angles match, further presses add nothing until completion resets CurrentAngle, so
    // the payment is not triggered twice.
    if (!StartFillingFuel || CurrentAngle == FuelDemandNeedleAngle) return;
    currentValue += kCountsPerStep;
    // The integer division moves the needle in whole litres, and the exact match below relies on a
    // whole-litre demand: 20 L is met at 1600 counts, after 320 steps.
    CurrentAngle = NeedleAngle(static_cast<float>(currentValue / kCountsPerLitre));
    FuelFillingNeedle->transform().SetEulerAngles(glm::vec3(0.0f, 0.0f, CurrentAngle));
    if (CurrentAngle != FuelDemandNeedleAngle) return;

    Tween::Scale(FuelFillingNeedle->transform(), 1.2f, 0.25f);
    Transform& needle = FuelFillingNeedle->transform();
    if (needle.childCount() > 0)
        if (auto* image = needle.GetChild(0)->gameObject().GetComponent<rs::Image>()) image->color = kNeedleMetColour;
    SoundManager::Instance()->GasFillingSoundCompletePlay(AudioClipsSource::Instance->GasFillCompleteSound);
    Invoke(&GasFillingController::SetScale, 0.5f);
    StartFillingFuel = false;
}

// Runs half a second after the needle meets the demand. The coins are paid here, while the stock
// is reduced 2.5 seconds later in FuelFillingComplete.
void GasFillingController::SetScale() {
    Tween::Scale(FuelFillingNeedle->transform(), 1.0f, 0.5f);
    UI_Manager::instance->ItemSoldPanel->SetActive(true);
    ScoreManager& score = *ScoreManager::instance;
    score.ADD_Coins(currentCarServing->PriceToPay);
    score.ADD_XP(engine().random().Range(2, 6));
    score.ADD_Tip(engine().random().Range(3, 6));
    Invoke(&GasFillingController::FuelFillingComplete, 2.5f);
}

void GasFillingController::FuelFillingComplete() {
    // The player's view and controls come back first, each step checks what it needs: a piece
    // that went missing mid-fill costs that piece (with a warning), never the controls.
    const auto show = [](const Ref<GameObject>& object, bool active, const char* what) {
        if (object)
            object->SetActive(active);
        else
            Log::Warning("GasFillingController: {} is missing when the fuelling completes; skipped", what);
    };
    UI_Manager* hud = UI_Manager::instance.get();
    show(FuelTankForCars_Interactable, false, "FuelTankForCars_Interactable");
    show(GasNozzleCamera, false, "GasNozzleCamera");
    show(GasNozzleDummy, false, "GasNozzleDummy");
    show(hud ? hud->CarFuelManagerPanel : Ref<GameObject>(), false, "CarFuelManagerPanel");
    // A tanker delivery under way keeps them parked; its end gives them back.
    const bool delivering = hud && hud->FuelRefillingScreen && hud->FuelRefillingScreen->activeSelf();
    // GasolineTankerFilling::timer makes the mirror check on CarFuelManagerPanel, so whichever of
    // the two ends last restores the controls.
    show(Zell_player, !delivering, "Zell_player");
    show(Zell_interaction, !delivering, "Zell_interaction");
    show(hud ? hud->PlayerControls : Ref<GameObject>(), !delivering, "PlayerControls");

    // 94 is NeedleAngle(0), the empty position.
    if (FuelFillingNeedle) FuelFillingNeedle->transform().SetEulerAngles(glm::vec3(0.0f, 0.0f, 94.0f));
    currentValue = 0;
    CurrentAngle = 0.0f;

    if (CarFuelDemand* car = currentCarServing.get()) {
        const float stock = PlayerPrefs::GetFloat("TotalFuel") - car->CurrentFuelDemand;
        PlayerPrefs::SetFloat("TotalFuel", stock);
        if (hud && hud->FuelAvailable) hud->FuelAvailable->text = GeneralNumber(stock) + " L";
        car->CloseFuelTank();
        if (PathMover* mover = car->GetComponent<PathMover>()) {
            mover->SetPath(carExitPath);
            mover->StartMoving();
        }
        // Only the list entry goes now; the car drives off and destroys itself in OnPathComplete.
        GameObject* served = &car->gameObject();
        CarsSpawned.erase(std::remove_if(CarsSpawned.begin(), CarsSpawned.end(),
                                         [served](const Ref<GameObject>& c) { return c.get() == served; }),
                          CarsSpawned.end());
    } else {
        Log::Warning("GasFillingController: the car being served is gone when the fuelling completes");
    }
    currentCarServing.reset();

    ShowAd();
    ShowRateUS();
}

void GasFillingController::ReturnNozzleToRest() {
    Transform& nozzle = GasNozzle->transform();
    Transform& rest = GasNozzlePositionInital->transform();
    nozzle.SetPosition(rest.position());
    nozzle.SetRotation(rest.rotation());
    if (auto* body = GasNozzle->GetComponent<rs::Rigidbody>()) body->isKinematic = true;
}

void GasFillingController::ShowAd() {
    // The old count is compared before the increment: successive calls see 0, 1 and 2, so the
    // third one shows the ad and starts over.
    if (AdCounter++ == 2) {
        AdCounter = 0;
        AdsHandler::Instance->AdmobThenOrrin();
    }
}

void GasFillingController::ShowRateUS() {
    // By the same counting, this fires on each fifth completed fuelling.
    if (RateUsCounter++ == 4) {
        RateUsCounter = 0;
        UI_Manager::instance->showRateUsDialog();
    }
}
