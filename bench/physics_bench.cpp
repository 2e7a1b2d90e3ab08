// Physics costs per fixed step: simulation, trigger bookkeeping and the ray casts the
// interaction kit and sensors make, and one character move.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMotor.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

// A forecourt-sized floor, 40 dynamic crates and balls, 6 static pillars and 4 triggers.
void BuildScene(rs::PhysicsWorld& w) {
    rs::BodyDesc floor;
    floor.shape = rs::ShapeDesc::Box({80, 1, 80});
    floor.position = {0, -0.5f, 0};
    w.AddBody(floor);
    for (int i = 0; i < 40; ++i) {
        rs::BodyDesc d;
        d.kind = rs::BodyKind::Dynamic;
        d.shape = i % 2 ? rs::ShapeDesc::Box(glm::vec3(0.6f)) : rs::ShapeDesc::Sphere(0.35f);
        d.position = {-12.0f + 3.0f * (i % 8), 0.5f + 1.5f * (i / 8), -6.0f + 3.0f * (i % 5)};
        d.layer = 8;
        w.AddBody(d);
    }
    for (int i = 0; i < 6; ++i) {
        rs::BodyDesc d;
        d.shape = rs::ShapeDesc::Box({1, 4, 1});
        d.position = {-10.0f + 4.0f * i, 2, 10};
        w.AddBody(d);
    }
    for (int i = 0; i < 4; ++i) {
        rs::BodyDesc d;
        d.shape = rs::ShapeDesc::Box({4, 3, 4});
        d.position = {-9.0f + 6.0f * i, 1.5f, 0};
        d.trigger = true;
        w.AddBody(d);
    }
}

void BM_PhysicsStep50Bodies200Rays(benchmark::State& state) {
    rs::PhysicsWorld w;
    BuildScene(w);
    for (int i = 0; i < 50; ++i) w.Step();  // let the stacks settle into contact
    int hits = 0;
    for (auto _ : state) {
        w.Step();
        for (int r = 0; r < 200; ++r) {
            float a = 0.0314f * r;
            glm::vec3 dir(std::cos(a), -0.15f, std::sin(a));
            if (w.Raycast({0, 1.6f, 0}, dir, 30.0f)) ++hits;
        }
        w.TakeTriggerEvents();
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PhysicsStep50Bodies200Rays)->Unit(benchmark::kMicrosecond);

void BM_CharacterMoveAcrossTheScene(benchmark::State& state) {
    rs::PhysicsWorld w;
    BuildScene(w);
    rs::CharacterMotorSettings s;
    s.center = {0, 1, 0};
    rs::CharacterMotor motor(w, s, {0, 0.1f, -12});
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.02f;
        motor.Move({0.15f * std::cos(t), -0.01f, 0.15f * std::sin(t)});
    }
    benchmark::DoNotOptimize(motor.Position());
}
BENCHMARK(BM_CharacterMoveAcrossTheScene)->Unit(benchmark::kMicrosecond);

// The engine's physics step for a scene of 200 collider components, 20 of them kinematic
// movers that change place every step and 10 triggers: transform sync, simulation, trigger
// bookkeeping and dispatch.
void BM_PhysicsModuleStep200Colliders(benchmark::State& state) {
    rs::Engine engine{rs::EngineOptions{}};
    rs::PhysicsSystem& physics = rs::PhysicsSystem::Of(engine);
    std::vector<rs::GameObject*> movers;
    for (int i = 0; i < 200; ++i) {
        rs::GameObject* o = rs::GameObject::Create("Box");
        o->transform().localPosition = {float(i % 20) * 2.0f, 0.5f, float(i / 20) * 2.0f};
        auto* box = o->AddComponent<rs::BoxCollider>();
        if (i % 20 == 0) box->isTrigger = true, box->size = glm::vec3(3.0f);
        if (i % 10 == 5) {
            o->AddComponent<rs::Rigidbody>()->isKinematic = true;
            movers.push_back(o);
        }
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.02f;
        for (std::size_t i = 0; i < movers.size(); ++i)
            movers[i]->transform().localPosition.x = float(i % 2) * 2.0f + 3.0f * std::sin(t + float(i));
        physics.FixedStep(engine);
    }
}
BENCHMARK(BM_PhysicsModuleStep200Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
