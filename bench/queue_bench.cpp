/*
 * Times a ring of kinematic boxes that each cast a ray ahead and either wait or drive on.
 * RunQueueBench checks the options, builds the boxes between BeginBuild and EndBuild, then puts
 * only the fixed 1/60 s stepping inside the wall-clock timer. The boxes share one hit counter, a
 * local of RunQueueBench. Angles are not wrapped at a full turn, so each one also serves as the
 * distance record behind the printed mean travel.
 */
#include "queue_bench_support.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <glm/gtc/constants.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kLayer = 13;
constexpr float kHeight = 0.7f;
// Tied to the 4-unit collider length set in RunQueueBench: half of it is 2.0, so the ray starts
// 0.1 past the nose and ends 6.1 from the centre.
constexpr float kRayStart = 2.1f;  // ahead of the centre, just clear of the box's own nose
constexpr float kRayLength = 4.0f;
constexpr float kSpacing = 12.0f;  // units of ring per box

// One box: placed on the ring at its angle, it looks ahead and moves on unless blocked.
class QueueCar : public rs::Component {
public:
    float angle = 0.0f;
    float speed = 3.0f;
    float radius = 1.0f;
    // Borrowed from the caller, and must be set before the first Update that finds something
    // ahead.
    long* hits = nullptr;

    void Update() override {
        const glm::vec3 pos(radius * std::cos(angle), kHeight, radius * std::sin(angle));
        // The unit tangent in the direction of growing angle: at angle 0 the box is at (radius,
        // kHeight, 0) and faces +z.
        const glm::vec3 forward(-std::sin(angle), 0.0f, std::cos(angle));
        rs::Transform& t = transform();
        t.localPosition = pos;
        t.localRotation = glm::quatLookAt(forward, glm::vec3(0, 1, 0));
        const bool blocked =
            rs::Physics::RaycastCollider(pos + forward * kRayStart, forward, kRayLength, 1u << kLayer) != nullptr;
        // Counts blocked box-frames, not separate meetings: one box waiting for 60 frames adds 60.
        if (blocked) {
            ++*hits;
            return;
        }
        angle += speed * engine().time().deltaTime / radius;
    }
};

}  // namespace

int RunQueueBench(int argc, char** argv) {
    int cars = 200;
    double seconds = 600.0;
    // Index 0 is already read as an option, so the caller passes the arguments without the program
    // name.
    for (int i = 0; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.rfind("--cars=", 0) == 0) {
            cars = std::atoi(argv[i] + 7);
        } else if (a.rfind("--seconds=", 0) == 0) {
            seconds = std::atof(argv[i] + 10);
        } else {
            std::fprintf(stderr, "queue: unknown option %s (--cars=N --seconds=S)\n", argv[i]);
            return 2;
        }
    }
    // atoi turns text that is not a number into 0, which fails here, and the negated comparison
    // also catches NaN. The upper limit gives 6e7 frames, which still fits an int.
    if (cars < 1 || cars > 100000 || !(seconds > 0.0) || seconds > 1e6) {
        std::fprintf(stderr, "queue: --cars must be 1-100000 and --seconds in (0, 1e6]\n");
        return 2;
    }
    rs::Log::SetEcho(false);
    rs::Engine engine{rs::EngineOptions{}};
    const float radius = static_cast<float>(cars) * kSpacing / glm::two_pi<float>();
    long hits = 0;
    std::vector<rs::Ref<QueueCar>> ring;
    engine.BeginBuild();
    for (int i = 0; i < cars; ++i) {
        rs::GameObject* box = rs::GameObject::Create("Car");
        box->layer = kLayer;
        box->AddComponent<rs::BoxCollider>()->size = glm::vec3(2.0f, 1.4f, 4.0f);
        box->AddComponent<rs::Rigidbody>()->isKinematic = true;
        auto* car = box->AddComponent<QueueCar>();
        car->angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(cars);
        // Every seventh box is slow, so the faster ones behind it catch up and queue.
        car->speed = i % 7 == 0 ? 1.0f : 3.0f;
        car->radius = radius;
        car->hits = &hits;
        box->transform().localPosition = glm::vec3(radius * std::cos(car->angle), kHeight, radius * std::sin(car->angle));
        ring.emplace_back(car);
    }
    engine.EndBuild();

    const int frames = static_cast<int>(std::lround(seconds * 60.0));
    const auto t0 = std::chrono::steady_clock::now();
    engine.StepFrames(frames, 1.0 / 60.0);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    double travel = 0.0;
    for (int i = 0; i < cars; ++i)
        travel += (ring[i]->angle - glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(cars)) * radius;
    std::printf("roadside queue: cars=%d simulated=%.0fs wall=%.3fs ratio=%.0fx hits=%ld mean_travel=%.1f\n", cars,
                seconds, wall, seconds / wall, hits, travel / cars);
    return 0;
}
