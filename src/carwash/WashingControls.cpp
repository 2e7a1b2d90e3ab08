/*
 * Polls input once a frame and turns it into calls on GamePlayHandler, UIManager, the station
 * manager and the gun activator. Update first refreshes the clean label and cue, then handles the
 * washing keys if a gun is in use and the game is not paused, and last updates the tint and the
 * aim marker, which run in either case. Members remember what was done in earlier frames: whether
 * this class started the spray, which car had its cue and which car is tinted.
 */
#include "carwash/WashingControls.h"

#include "platform/engine/Engine.h"

#include <fmt/format.h>

#include "carwash/CarWashController.h"
#include "carwash/CarWashStationManager.h"
#include "carwash/GamePlayHandler.h"
#include "carwash/PlayerInfo.h"
#include "carwash/PowerWasherGunActivator.h"
#include "carwash/UIManager.h"
#include "economy/UI_Manager.h"
#include "platform/paint/PaintableSurface.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UiSystem.h"

namespace {

bool PointerOverUi(Engine& engine) {
    // A locked cursor points at nothing on the screen, so its position is not tested against the
    // UI.
    if (engine.input().cursorLocked) return false;
    return rs::UiSystem::Of(engine).HitTest(engine.input().mousePosition()).object != nullptr;
}

}  // namespace

void WashingControls::ToggleDirtTint() { tintButton_ = !tintButton_; }

void WashingControls::Update() {
    UI_Manager* hud = UI_Manager::instance.get();
    CarWashStationManager* manager = CarWashStationManager::Instance.get();
    GameObject* car = manager ? manager->carSpawned.get() : nullptr;
    if (rs::ChangeCounterText* c = counter.get()) {
        const bool inBay = car && car->GetComponent<CarWashController>();
        if (percentLabel) percentLabel->text = inBay ? fmt::format("Clean {:.0f} %", c->percent2) : "";
        // Remembering the car keeps the cue to one per car, even if the percentage falls and rises
        // again. The label rounds but this test does not: 85.6 shows as 86 % and does not yet
        // reach a cueAt of 86.
        if (inBay && c->percent2 >= cueAt && cuedCar_.get() != car) {
            cuedCar_ = car;
            if (cleanCue) cleanCue->SetActive(true);
            if (cueSound) cueSound->Play();
        }
    }

    PowerWasherGunActivator* gun = activator.get();
    const bool washing = gun && gun->isPowerWashPlayer;
    Input& in = engine().input();
    UIManager* ui = UIManager::Instance.get();
    GamePlayHandler* handler = GamePlayHandler::Instance.get();
    if (washing && ui && handler) {
        // While paused, sprayHeld_ is left alone, so a button released during the pause still ends
        // the spray in the first frame after it.
        const bool paused = ui->PausePanal && ui->PausePanal->activeSelf();
        if (!paused) {
            const bool fire = in.GetButton("Fire1");
            // WashButtonPressed both starts and stops the spray, so it is called here only while
            // the water is off. sprayHeld_ marks a spray begun by this button; one begun elsewhere
            // is not stopped by the release branch.
            if (in.GetButtonDown("Fire1") && !handler->waterSpray && !PointerOverUi(engine())) {
                handler->WashButtonPressed();
                sprayHeld_ = true;
            } else if (!fire && sprayHeld_) {
                // The water may have been stopped by other means during the hold; another press
                // would then turn it back on.
                if (handler->waterSpray) handler->WashButtonPressed();
                sprayHeld_ = false;
            }
            if (in.GetKeyDown("1")) ui->WaterMode();
            if (in.GetKeyDown("2")) ui->Watermode1();
            if (in.GetKeyDown("3")) ui->Watermode2();
            if (in.GetKeyDown("4")) ui->Watermode3();
            if (in.GetKeyDown("r")) ui->Gunrotate();
            // Done, from the keyboard, while the complete button shows.
            if (in.GetKeyDown("return") && hud && hud->CarWashCompleteButton && hud->CarWashCompleteButton->activeSelf())
                if (CarWashStationManager* m = CarWashStationManager::Instance.get()) m->CarWashCompleteButtonPressed();
            if (in.GetKeyDown("e") && hud && hud->PowerGunPutBackButton && hud->PowerGunPutBackButton->activeSelf()) {
                // Forgets the hold first, so letting go of the fire button later does not press
                // the wash button again.
                sprayHeld_ = false;
                gun->GunPutBack();
            }
        }
    } else {
        sprayHeld_ = false;
    }
    // Read outside the washing branch, so the tint also works with no gun in use.
    tintKey_ = in.GetKey("t");
    UpdateTint();
    UpdateAim();
}

void WashingControls::UpdateTint() {
    CarWashStationManager* manager = CarWashStationManager::Instance.get();
    GameObject* car = manager ? manager->carSpawned.get() : nullptr;
    const bool want = dirtTintOn() && car;
    // Without this the highlight would be rebuilt every frame. A new car gets past it even while
    // the tint stays on, so the old car is cleared and the new one tinted.
    if (want == tintShown_ && tintedCar_.get() == car) return;
    if (GameObject* old = tintedCar_.get())
        if (auto* s = old->GetComponentInChildren<rs::PaintableSurface>()) s->ClearHighlight();
    // Reset before the lookups below: if one of them fails, the state still says untinted and the
    // next frame tries again.
    tintShown_ = false;
    tintedCar_ = Ref<GameObject>();
    if (!want) return;
    auto* s = car->GetComponentInChildren<rs::PaintableSurface>();
    auto* controller = car->GetComponent<CarWashController>();
    if (!s || !controller || !controller->CounterObj) return;
    Ref<rs::ChangeCounter> c = controller->CounterObj;
    // Marks the parts the counter has not yet seen change. The lambda keeps its own Ref and tests
    // it on each call, since it is used after this function returns.
    s->SetHighlight([c](int i) { return c && !c->Changed(i); }, {1.0f, 0.1f, 0.85f, 0.75f});
    tintShown_ = true;
    tintedCar_ = car;
}

// Follows the jet's arc in short steps to where it first meets something.
std::optional<glm::vec3> WashingControls::JetLanding(const rs::ParticleSystem& jet, glm::vec3* normal) {
    glm::vec3 p = jet.transform().position();
    glm::vec3 v = jet.transform().forward() * jet.speed;
    const float dt = 0.04f;
    // 40 steps of 0.04 s follow the jet for 1.6 s of flight. At speed 10 the first ray is 0.4
    // units long, and gravity bends the velocity after each step.
    for (int i = 0; i < 40; ++i) {
        const glm::vec3 step = v * dt;
        const float len = glm::length(step);
        // A step of zero length has no direction, and dividing by it would give NaN.
        if (len > 0.0f)
            if (auto hit = rs::Physics::Raycast(p, step / len, len, jet.collisionMask)) {
                if (normal) *normal = hit->normal;
                return hit->point;
            }
        p += step;
        v += jet.gravity * dt;
    }
    return std::nullopt;
}

void WashingControls::UpdateAim() {
    GameObject* marker = aimMarker.get();
    if (!marker) return;
    PowerWasherGunActivator* gun = activator.get();
    GamePlayHandler* handler = GamePlayHandler::Instance.get();
    PlayerInfo* rig = handler && gun && gun->isPowerWashPlayer ? handler->Rig() : nullptr;
    std::optional<glm::vec3> landing;
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    if (rig && rig->particles) landing = JetLanding(*rig->particles, &normal);
    // Lifted 0.03 units along the surface normal so the marker does not sink into what it lies on.
    if (landing) marker->transform().SetPosition(*landing + normal * 0.03f);
    if (marker->activeSelf() != landing.has_value()) marker->SetActive(landing.has_value());
}
