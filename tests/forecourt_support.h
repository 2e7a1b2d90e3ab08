#pragma once
// Drives the real GamePlay scene headless: boots the surviving objects, opens the scene, and
// offers the steps a player takes at the forecourt (take the nozzle, use the tank, hold the
// fill button) plus a counter of physics steps.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsHandler.h"
#include "economy/UI_Manager.h"
#include "engine_test_support.h"
#include "forecourt/CarFuelDemand.h"
#include "forecourt/FuelSupplyController.h"
#include "forecourt/GasFillingController.h"
#include "forecourt/GasolineTankerFilling.h"
#include "object_lookup_support.h"
#include "platform/interaction/InteractWith.h"
#include "platform/interaction/InteractionManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/GameBoot.h"

namespace forecourt_test {

// Counts fixed steps; `held` steps are those run while the test holds the fill button.
class StepCounter : public rs::Component {
public:
    int steps = 0;
    int heldSteps = 0;
    bool held = false;
    int metAtHeldStep = -1;
    void FixedUpdate() override {
        ++steps;
        if (held) ++heldSteps;
        auto* f = GasFillingController::instance.get();
        if (f && metAtHeldStep < 0 && held && !f->StartFillingFuel && f->CurrentAngle == f->FuelDemandNeedleAngle &&
            f->currentValue > 0)
            metAtHeldStep = heldSteps;
    }
};

class ForecourtTest : public rs::testing::EngineTest {
protected:
    StepCounter* counter = nullptr;

    // Fresh store values are written before the scene opens.
    virtual void Prefs() { rs::PlayerPrefs::SetInt("ShowTutorial", 1); }

    void SetUp() override {
        rs::Log::SetEcho(false);
        Prefs();
        // The survivors include the ad handler; a second one would only complain.
        GameBoot::CreateSurvivors();
        ASSERT_TRUE(engine.scenes().LoadNow("GamePlay"));
        engine.BeginBuild();
        counter = engine.CreateObject("StepCounter")->AddComponent<StepCounter>();
        engine.EndBuild();
        Frame();
        ASSERT_TRUE(GasFillingController::instance);
        Forecourt().MaxCarsToSpawn = 1;
    }

    GasFillingController& Forecourt() { return *engine.FindObjectOfType<GasFillingController>(true); }
    UI_Manager& Hud() { return *UI_Manager::instance; }
    rs::InteractionManager& Zell() { return *engine.FindObjectOfType<rs::InteractionManager>(true); }

    // Fails the test when the scene has no such object or component.
    GameObject* Find(const std::string& name) { return &rs::testing::Require(engine, "//" + name); }
    // For an object that may rightly be absent.
    GameObject* FindIfAny(const std::string& name) { return rs::ObjectPath::Find(engine, "//" + name); }
    rs::Button& ButtonNamed(const std::string& name) { return rs::testing::RequireComponent<rs::Button>(engine, "//" + name); }
    std::string TextOf(const std::string& name) { return rs::testing::RequireComponent<rs::Text>(engine, "//" + name).text; }

    void Frame() { engine.StepFrames(1, 0.02); }
    void Advance(double seconds) { engine.AdvanceSeconds(seconds, 0.02); }
    double GameTime() const { return const_cast<rs::Engine&>(engine).time().time; }

    // Runs until the first car of the first wave exists, then sets its demand list.
    CarFuelDemand& SpawnCar(float demand) {
        for (int i = 0; i < 2000 && Forecourt().CarsSpawned.empty(); ++i) Frame();
        EXPECT_EQ(Forecourt().CarsSpawned.size(), 1u);
        auto* car = Forecourt().CarsSpawned.front()->GetComponent<CarFuelDemand>();
        car->fuelDemand = {demand};
        return *car;
    }
    CarFuelDemand& CarAtPump(float demand) {
        CarFuelDemand& car = SpawnCar(demand);
        for (int i = 0; i < 6000 && !Forecourt().currentCarServing; ++i) Frame();
        EXPECT_EQ(Forecourt().currentCarServing.get(), &car);
        return car;
    }

    // Whether the car still counts as present at the forecourt.
    bool Present(const CarFuelDemand& car) {
        for (const Ref<GameObject>& c : Forecourt().CarsSpawned)
            if (c.get() == &car.gameObject()) return true;
        return false;
    }

    // Stands the player between the pump island and the car's tank.
    void WalkToPump() {
        GameObject* player = Find("Player");
        player->transform().SetPosition({1.0f, 0.0f, -6.35f});
        Frame();
    }
    std::string Interact(const std::string& name) {
        GameObject* o = FindIfAny(name);
        if (!o) return "no object " + name;
        std::string why = rs::InteractWith(*o);
        Frame();
        return why;
    }
    void TakeNozzleAndUseTank() {
        WalkToPump();
        ASSERT_EQ(Interact("GasNozzle"), "");
        ASSERT_TRUE(Zell().heldObject);
        ASSERT_EQ(Interact("FuelTankForCars_Interactable"), "");
    }
    void PressFill() {
        ButtonNamed("OnFillFuelButtonPressed").Press();
        counter->held = true;
    }
    void ReleaseFill() {
        ButtonNamed("OnFillFuelButtonPressed").Release();
        counter->held = false;
    }
};

}  // namespace forecourt_test

// Interstitial requests that reached a network: AdMob shows the one it has loaded; without
// one, the second network checks for its own ("IsAd Loaded").
inline int InterstitialRequests(const rs::LogCapture& log) {
    return log.CountContaining(rs::LogLevel::Info, "Interstitial ad opening.") +
           log.CountContaining(rs::LogLevel::Error, "IsAd Loaded");
}
