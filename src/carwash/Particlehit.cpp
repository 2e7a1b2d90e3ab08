/*
 * Places and plays a gun's splash effects where its sensor rays meet a car. On each Update,
 * UIManager's watermodeint decides which of the three sensors are cast and which particle systems
 * belong to them. Sensor does one cast and reports the outcome, and the first sensor's car hit
 * also becomes the aim point. Playpar and Stpar switch the splash objects on and off with the jet,
 * while RayRotate turns the first sensor to go with the nozzle.
 */
#include "carwash/Particlehit.h"

#include "carwash/UIManager.h"

namespace {

void SetGroupActive(std::initializer_list<rs::ParticleSystem*> group, bool on) {
    for (rs::ParticleSystem* s : group)
        if (s) s->gameObject().SetActive(on);
}

}  // namespace

Particlehit::Outcome Particlehit::Sensor(GameObject* origin, glm::vec3& sample, float yaw,
                                         std::initializer_list<rs::ParticleSystem*> group) {
    if (!origin) return Outcome::Nothing;
    sample = origin->transform().position();
    const Transform& t = transform();
    // The yaw about the up axis is applied first, then 4 degrees about the right axis. Both axes
    // are this object's own; origin supplies just the starting point, so its rotation does not
    // affect the ray.
    const glm::quat turn = glm::angleAxis(glm::radians(-4.0f), t.right()) * glm::angleAxis(glm::radians(yaw), t.up());
    const glm::vec3 direction = turn * t.forward();
    // A miss leaves the group as it was; the group is stopped below only when the ray meets
    // something not tagged Cars.
    if (!rs::Physics::Raycast(sample, direction, hit, SensorLenght)) return Outcome::Nothing;
    if (hit.gameObject && hit.gameObject->CompareTag("Cars")) {
        for (rs::ParticleSystem* s : group)
            if (s) {
                s->transform().SetPosition(hit.point);
                s->Play();
            }
        return Outcome::Car;
    }
    for (rs::ParticleSystem* s : group)
        if (s) s->Stop();
    return Outcome::Other;
}

void Particlehit::Update() {
    UIManager* ui = UIManager::Instance.get();
    if (!ui) return;
    // Cleared on each pass, so an aim point exists only if the first sensor met a car this time.
    aim_.reset();
    auto first = [&](std::initializer_list<rs::ParticleSystem*> group) {
        // All sensors write to the same hit member, so the point is copied here before the next
        // cast overwrites it.
        if (Sensor(Raycastobj1.get(), startSensorPos, -10.0f, group) == Outcome::Car) aim_ = hit.point;
    };
    switch (ui->watermodeint) {
        case 1: {
            first({part.get(), part2.get(), part7.get(), part8.get()});
            Sensor(Raycastobj2.get(), startSensorPos1, -22.0f, {part3.get(), part4.get(), part9.get(), part10.get()});
            // The third sensor is cast last in this mode, and its miss stops all twelve systems,
            // those of the first two groups included.
            if (Sensor(Raycastobj3.get(), startSensorPos2, 8.0f, {part5.get(), part6.get(), part11.get(), part12.get()}) ==
                Outcome::Nothing)
                for (rs::ParticleSystem* s : {part.get(), part2.get(), part3.get(), part4.get(), part5.get(), part6.get(),
                                              part7.get(), part8.get(), part9.get(), part10.get(), part11.get(), part12.get()})
                    if (s) s->Stop();
            break;
        }
        case 2:
            first({part.get(), part2.get(), part7.get(), part8.get()});
            Sensor(Raycastobj2.get(), startSensorPos1, -18.0f, {part3.get(), part4.get(), part9.get(), part10.get()});
            break;
        case 3:
            first({part.get(), part2.get(), part7.get(), part8.get()});
            break;
        case 4:
            first({part.get(), part2.get()});
            break;
        default:
            break;
    }
}

void Particlehit::Playpar() {
    SetGroupActive({part.get(), part2.get(), part3.get(), part4.get(), part5.get(), part6.get(), part7.get(), part8.get(),
                    part9.get(), part10.get(), part11.get(), part12.get()},
                   true);
}

// This deactivates the objects and does not pause the sensors: Update goes on casting rays whether
// or not the jet is on.
void Particlehit::Stpar() {
    SetGroupActive({part.get(), part2.get(), part3.get(), part4.get(), part5.get(), part6.get(), part7.get(), part8.get(),
                    part9.get(), part10.get(), part11.get(), part12.get()},
                   false);
}

void Particlehit::RayRotate() {
    UIManager* ui = UIManager::Instance.get();
    GameObject* sensor = Raycastobj1.get();
    if (!ui || !sensor) return;
    Transform& t = sensor->transform();
    auto turn = [&](glm::vec3 e) { t.localRotation = t.localRotation * Transform::Euler(e); };
    // This is the UIManager flag that its Gunrotate flips, not the GamePlayHandler field of the
    // same name.
    const bool set = ui->check1;
    switch (ui->watermodeint) {
        case 1: turn(set ? glm::vec3(-11, 0, 90) : glm::vec3(11, 0, -90)); break;
        case 2: turn(set ? glm::vec3(-18, 0, 90) : glm::vec3(18, 0, -90)); break;
        case 3: turn(set ? glm::vec3(1, 5, 0) : glm::vec3(-1, -5, 0)); break;
        case 4:
            if (set) turn(glm::vec3(1, 3, 0));
            else t.SetRotation(Transform::Euler(glm::vec3(0.0f)));
            break;
        default: break;
    }
}
