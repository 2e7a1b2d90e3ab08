#pragma once
// Drives the car wash of the real GamePlay scene headless: buys the business, works the
// shutter and the gun stand, and washes the car in the bay the way a player hunting the
// last dirty patches would (stand beside the dirt, aim so the jet lands on it, spray).
#include <string>
#include <vector>

#include "carwash/CarWashController.h"
#include "carwash/CarWashShutterInteractable.h"
#include "carwash/CarWashStationManager.h"
#include "carwash/GamePlayHandler.h"
#include "carwash/PlayerInfo.h"
#include "carwash/PowerWasherGunActivator.h"
#include "carwash/WashingControls.h"
#include "forecourt_support.h"
#include "platform/interaction/FirstPersonPlayer.h"
#include "platform/paint/PaintableSurface.h"
#include "platform/paths/PathMover.h"

namespace carwash_test {

class CarWashTest : public forecourt_test::ForecourtTest {
protected:
    void Prefs() override {
        rs::PlayerPrefs::SetInt("ShowTutorial", 1);
        rs::PlayerPrefs::SetInt("TotalCoins", 6000);  // the business costs 5000
    }

public:
    CarWashStationManager& Manager() { return *CarWashStationManager::Instance; }
    rs::ChangeCounterText& Counter() { return *Manager().changeCounter; }
    PowerWasherGunActivator& Gun() { return *engine.FindObjectOfType<PowerWasherGunActivator>(true); }
    GamePlayHandler& Handler() { return *GamePlayHandler::Instance; }
    void Click(const std::string& name) {
        ASSERT_TRUE(ButtonNamed(name).Click()) << name << " could not be clicked";
        Frame();
    }

    // On the station computer's car-wash screen: open it, then buy.
    void BuyCarWash() {
        StandAt({5.3f, 0.04f, 12.5f});  // behind the mart's counter, at the computer
        ASSERT_EQ(Interact("Computer"), "");
        Click("ServicePurchasedOpen");
        Click("BuyBusinessButton");
        ASSERT_EQ(rs::PlayerPrefs::GetInt("CarWashOpened"), 1);
        ASSERT_TRUE(Manager().CarWashEnvironment->activeSelf());
        Hud().ComputerScreen->SetActive(false);  // the player closes the computer
        Frame();
    }
    void StandAt(glm::vec3 p) {
        Find("Player")->transform().SetPosition(p);
        Frame();
    }
    std::string OpenShutter() {
        StandAt({31.9f, 0.0f, -5.4f});
        return Interact("CarWashShutter");
    }
    // Runs until a car has reached the bay (its wheel spin switched off at the end of the path).
    GameObject* CarInBay() {
        for (int i = 0; i < 4000; ++i) {
            GameObject* car = Manager().carSpawned.get();
            auto* mover = car ? car->GetComponent<rs::PathMover>() : nullptr;
            if (mover && mover->path.get() == Manager().carEnterPath.get() && !mover->isMoving()) return car;
            Frame();
        }
        return nullptr;
    }
    std::string TakeGun() {
        StandAt({26.8f, 0.0f, -1.2f});
        return Interact("PowerWasherGunStand");
    }
    GameObject& Washer() { return *Find("PowerWasherController"); }

    // Sprays the car until it reads `target` percent or `seconds` of washing have passed.
    void WashUntil(GameObject& car, float target, double seconds) {
        auto* controller = car.GetComponent<CarWashController>();
        auto* surface = car.GetComponentInChildren<rs::PaintableSurface>();
        rs::ChangeCounter& counter = *controller->CounterObj;
        auto& walker = *Washer().GetComponent<rs::FirstPersonPlayer>();
        rs::ParticleSystem& jet = *Handler().Rig()->particles;
        if (!Handler().waterSpray) Click("WashButton");
        double washed = 0.0;
        std::size_t cursor = 0;
        const int texels = surface->Width() * surface->Height();
        while (Counter().percent2 < target && washed < seconds) {
            // The next dirty texel, round the surface; stand a couple of metres off the body,
            // on the dirty side.
            const int pick = CarWashController::NextDirtyTexel(counter, texels, cursor);
            if (pick < 0) break;
            const glm::vec3 target3 = surface->transform().TransformPoint(surface->TexelPosition(pick));
            const glm::vec3 stand = controller->StandFor(target3).position;
            Washer().transform().SetPosition(stand);
            glm::vec3 aim = target3;
            for (int pass = 0; pass < 3; ++pass) {
                walker.Aim(aim);
                if (auto land = WashingControls::JetLanding(jet)) aim += target3 - *land;
            }
            walker.Aim(aim);
            Advance(0.12);
            washed += 0.12;
        }
    }
};

}  // namespace carwash_test
