// The small car driver: pedals, steering circle, bad input; and its control adapter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/CarControl.h"
#include "engine_test_support.h"
#include "log_expectations_support.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/CarDriver.h"

namespace {

using rs::testing::EngineTest;
constexpr float kStep = 0.02f;

// The fields follow the order of Move's arguments. The foot brake presses with negative values: -1
// is fully down.
struct Pedals {
    float acceleration = 0, footBrake = 0, handBrake = 0, steering = 0;
};

class CarTest : public EngineTest {
protected:
    void SetUp() override { engine.StepFrames(1, kStep); }  // every Move below then steps 0.02 s

    void Drive(const Pedals& p, float seconds) {
        // Rounding matters because a quotient just below a whole number would lose a step if cut
        // off; 0.5 s must give 25 steps. Move is called directly, so no frames run in between.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i)
            car->Move(p.acceleration, p.footBrake, p.handBrake, p.steering);
    }

    GameObject* body = GameObject::Create("Car");
    // Initialised from body, so it must stay declared after it.
    CarDriver* car = body->AddComponent<CarDriver>();
};

TEST_F(CarTest, PedalsSetTheSpeed) {
    struct Case {
        const char* name;
        float warmup;  // seconds of full throttle first
        Pedals pedals;
        float seconds;
        float speed;
    };
    // The expected speeds follow from steady rates per second: throttle and reverse 5, foot brake
    // 10, hand brake 20, rolling 1. Two seconds of warmup give 10. Half a second of foot brake
    // leaves 5; 1.5 s spends one second stopping and half a second reversing to -2.5. The hand
    // brake for 0.2 s takes off 21 * 0.2 = 4.2, leaving 5.8.
    const Case cases[] = {
        {"full throttle, up to the top speed", 0, {1, 0, 0, 0}, 4, 15},
        {"half throttle", 0, {0.5f, 0, 0, 0}, 2, 5},
        {"throttle beyond 1 reads as 1", 0, {7, 0, 0, 0}, 1, 5},
        {"foot brake slows", 2, {0, -1, 0, 0}, 0.5f, 5},
        {"foot brake past a stop reverses", 2, {0, -1, 0, 0}, 1.5f, -2.5f},
        {"reverse up to its top speed", 0, {0, -1, 0, 0}, 3, -5},
        {"hand brake slows hard, rolling on top", 2, {0, 0, 1, 0}, 0.2f, 5.8f},
        {"hand brake stops, never reverses", 2, {0, 0, 1, 0}, 2, 0},
        {"coasting rolls to a stop slowly", 2, {0, 0, 0, 0}, 2, 8},
        {"a positive foot brake is no brake", 2, {0, 1, 0, 0}, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Speed carries over between cases, so each starts by braking to zero; ten seconds is
        // ample even from 15.
        Drive({0, 0, 1, 0}, 10);  // at rest
        Drive({1, 0, 0, 0}, c.warmup);
        Drive(c.pedals, c.seconds);
        EXPECT_NEAR(car->currentSpeed(), c.speed, 1e-3f);
    }
    // From reverse, throttle brakes to a stop at the brake's rate before driving on.
    Drive({0, 0, 1, 0}, 10);
    Drive({0, -1, 0, 0}, 1);
    ASSERT_NEAR(car->currentSpeed(), -5.0f, 1e-3f);
    // Braking at 10 per second takes -5 to 0 in half a second; at the throttle's own 5 the car
    // would still be reversing at -2.5.
    Drive({1, 0, 0, 0}, 0.5f);
    EXPECT_NEAR(car->currentSpeed(), 0.0f, 1e-3f);
    Drive({1, 0, 0, 0}, 0.5f);
    EXPECT_NEAR(car->currentSpeed(), 2.5f, 1e-3f);
}

TEST_F(CarTest, SteeringDrivesTheRearAxleRoundTheBicycleCircle) {
    car->maxSteerAngle = 30.0f;
    car->wheelBase = 2.6f;
    // About 4.5. The body's origin is the rear axle, the point that keeps this distance from the
    // centre.
    const float radius = 2.6f / std::tan(glm::radians(30.0f));
    struct Case {
        float steering;
        float side;  // +1: the circle's centre on the right (+X, facing -Z)
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{-1.0f, -1.0f}}) {
        SCOPED_TRACE(c.steering);
        Drive({0, 0, 1, 0}, 10);
        // Starting at the origin and facing -Z puts the circle's centre straight to the side,
        // which the formula for centre relies on.
        body->transform().localPosition = glm::vec3(0, 0.3f, 0);
        body->transform().localRotation = glm::quat(1, 0, 0, 0);
        const glm::vec3 centre(c.side * radius, 0.3f, 0);
        float worst = 0.0f;
        // Six seconds at full throttle cover about 67 units, more than two laps, so a small error
        // in each step would add up and show.
        for (int i = 0; i < 300; ++i) {
            car->Move(1, 0, 0, c.steering);
            worst = std::max(worst, std::abs(glm::distance(body->transform().position(), centre) - radius));
        }
        EXPECT_LT(worst, 1e-2f);
        EXPECT_FLOAT_EQ(car->steerAngle(), 30.0f * c.steering);
        EXPECT_FLOAT_EQ(body->transform().position().y, 0.3f);  // level ground
        // Facing along the circle: perpendicular to the radius.
        const glm::vec3 toCentre = glm::normalize(centre - body->transform().position());
        EXPECT_NEAR(glm::dot(body->transform().forward(), toCentre), 0.0f, 2e-2f);
    }
}

TEST_F(CarTest, BadInputMovesNothingAndASimulatedBodyIsMadeKinematic) {
    rs::testing::ExpectLogLine("its Rigidbody is simulated; made kinematic, as the driver moves the car");
    // NaN spreads through sums and would stay in the speed or position once let in. It also equals
    // nothing, so the EXPECT_EQ checks would catch it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Drive({nan, nan, nan, nan}, 1);
    EXPECT_EQ(car->currentSpeed(), 0.0f);
    EXPECT_EQ(car->steerAngle(), 0.0f);
    EXPECT_EQ(body->transform().position(), glm::vec3(0));

    LogCapture log;
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<BoxCollider>();
    // The body is added before the driver, so the driver finds it when created.
    auto* rb = other->AddComponent<Rigidbody>();
    other->AddComponent<CarDriver>();
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "made kinematic"), 1);
}

TEST_F(CarTest, ControlDrivesFromTheAxesEveryPhysicsStep) {
    rs::testing::ExpectLogLine("found no CarDriver beside it; it drives nothing");
    body->AddComponent<CarControl>();
    engine.input().SetAxisOverride("Vertical", 1.0f);
    engine.input().SetAxisOverride("Horizontal", 0.5f);
    // Fifty steps make one second: full throttle reaches 5, and half of the 30 degree lock is 15.
    engine.StepFrames(50, kStep);  // one physics step a frame
    EXPECT_NEAR(car->currentSpeed(), 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(car->steerAngle(), 15.0f);
    EXPECT_GT(body->transform().forward().x, 0.1f);  // turned right of -Z

    // No driver beside it: a warning when created, then nothing.
    LogCapture log;
    GameObject::Create("Bare")->AddComponent<CarControl>();
    // The further frames show that the warning is not repeated, and the last count that no other
    // warning appears.
    engine.StepFrames(5, kStep);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "found no CarDriver"), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

}  // namespace
