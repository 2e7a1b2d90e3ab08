/*
 * Each frame picks at most one step from the gun and shutter state, shows its markers and hides
 * the other's, then animates the one shown. Nothing is remembered between frames except the bob's
 * clock.
 */
#include "carwash/CarWashGuide.h"

#include <cmath>

#include "platform/engine/Engine.h"

#include "carwash/CarWashStationManager.h"
#include "carwash/PowerWasherGunActivator.h"

const CarWashGuide::Step* CarWashGuide::Current() const {
    if (gun && gun->isPowerWashPlayer) return nullptr;
    const CarWashStationManager* manager = CarWashStationManager::Instance.get();
    return manager && manager->IsShutterOpened ? &toStand : &toSwitch;
}

void CarWashGuide::Show(Step& step, bool shown) {
    // Runs every frame, so SetActive is called just on a real change.
    for (GameObject* o : {step.path.get(), step.beacon.get()})
        if (o && o->activeSelf() != shown) o->SetActive(shown);
}

void CarWashGuide::Update() {
    const Step* current = Current();
    Show(toSwitch, current == &toSwitch);
    Show(toStand, current == &toStand);
    if (!current) return;
    clock_ += engine().time().deltaTime;
    // A slow bob: 12 cm up and down, once every 1.6 s.
    if (current->floater) current->floater->transform().localPosition.y = 0.12f * std::sin(clock_ * 3.9f);
    if (current->caption && viewer) {
        const glm::vec3 d = viewer->position() - current->caption->transform().position();
        // Turns about the vertical axis alone; a viewer almost directly above or below gives no
        // usable heading, so the old one stays.
        if (d.x * d.x + d.z * d.z > 1e-4f)
            current->caption->transform().SetRotation(Transform::Euler({0.0f, glm::degrees(std::atan2(d.x, d.z)), 0.0f}));
    }
}
