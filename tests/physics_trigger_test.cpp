#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_support.h"
#include "platform/physics/PhysicsWorld.h"

using namespace rs;
using physics_test::AddBox;

namespace {

struct Recorded {
    TriggerEvent::Type type;
    BodyId trigger, other;
    bool operator==(const Recorded&) const = default;
};

void PrintTo(const Recorded& r, std::ostream* os) {
    *os << (r.type == TriggerEvent::Type::Enter ? "enter(" : "exit(");
    PrintTo(r.trigger, os);
    *os << ", ";
    PrintTo(r.other, os);
    *os << ")";
}

std::vector<Recorded> StepAndTake(PhysicsWorld& w) {
    w.Step();
    std::vector<Recorded> out;
    for (const TriggerEvent& e : w.TakeTriggerEvents()) out.push_back({e.type, e.trigger, e.other});
    return out;
}

constexpr auto Enter = TriggerEvent::Type::Enter;
constexpr auto Exit = TriggerEvent::Type::Exit;

// A trigger cube at the origin and a mover that crosses it along X over 40 steps.
struct Crossing : ::testing::Test {
    PhysicsWorld w;
    BodyId trigger = AddBox(w, glm::vec3(2), {0, 0, 0}, 0, true);
};

}  // namespace

TEST_F(Crossing, KinematicBodyEntersAndExitsOncePerCrossing) {
    BodyId mover = AddBox(w, glm::vec3(1), {-4, 0, 0}, 13, false, BodyKind::Kinematic);
    std::vector<Recorded> all;
    std::vector<int> enterSteps, exitSteps;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i <= 40; ++i) {
            float x = pass == 0 ? -4.0f + 0.2f * i : 4.0f - 0.2f * i;  // there and back
            w.SetPose(mover, {x, 0, 0}, glm::quat(1, 0, 0, 0));
            for (const Recorded& r : StepAndTake(w)) {
                all.push_back(r);
                (r.type == Enter ? enterSteps : exitSteps).push_back(pass * 100 + i);
            }
        }
    }
    const std::vector<Recorded> expected = {
        {Enter, trigger, mover}, {Exit, trigger, mover}, {Enter, trigger, mover}, {Exit, trigger, mover}};
    EXPECT_EQ(all, expected);
    // Faces meet at |x| = 1.5: entered at x = -1.4 (step 13), left at x = 1.6 (step 28).
    EXPECT_EQ(enterSteps, (std::vector<int>{13, 113}));
    EXPECT_EQ(exitSteps, (std::vector<int>{28, 128}));
}

TEST_F(Crossing, MovedStaticAndDynamicBodiesAndOtherTriggersCount) {
    BodyId placed = AddBox(w, glm::vec3(1), {5, 0, 0});  // static, but moved below
    BodyId otherTrigger = AddBox(w, glm::vec3(1), {-5, 0, 0}, 0, true);
    // Static, never moved: scenery a zone was placed into, such as the floor under it.
    AddBox(w, {10, 1, 10}, {0, -1.4f, 0});
    AddBox(w, glm::vec3(0.5f), {0.2f, 0.2f, 0});
    EXPECT_TRUE(StepAndTake(w).empty());

    w.SetPose(placed, {0.5f, 0, 0}, glm::quat(1, 0, 0, 0));
    w.SetPose(otherTrigger, {-0.6f, 0, 0}, glm::quat(1, 0, 0, 0));
    // In the order the bodies were added; trigger-trigger pairs once, first-added as the trigger.
    EXPECT_EQ(StepAndTake(w), (std::vector<Recorded>{{Enter, trigger, placed}, {Enter, trigger, otherTrigger}}));
    EXPECT_TRUE(StepAndTake(w).empty());

    BodyDesc ball;
    ball.shape = ShapeDesc::Sphere(0.25f);
    ball.kind = BodyKind::Dynamic;
    ball.position = {0, 3, 0};
    BodyId falling = w.AddBody(ball);
    bool entered = false;
    for (int i = 0; i < 60 && !entered; ++i)
        for (const Recorded& r : StepAndTake(w)) entered |= r == Recorded{Enter, trigger, falling};
    EXPECT_TRUE(entered);
}

TEST_F(Crossing, RemovingABodyMidOverlapReportsNothingAfterwards) {
    BodyId a = AddBox(w, glm::vec3(1), {0, 0, 0}, 0, false, BodyKind::Kinematic);
    BodyId b = AddBox(w, glm::vec3(1), {0.2f, 0, 0}, 0, false, BodyKind::Kinematic);
    EXPECT_EQ(StepAndTake(w), (std::vector<Recorded>{{Enter, trigger, a}, {Enter, trigger, b}}));
    w.RemoveBody(a);
    EXPECT_TRUE(StepAndTake(w).empty());
    // Re-adding while inside is a new enter.
    BodyId again = AddBox(w, glm::vec3(1), {0, 0, 0}, 0, false, BodyKind::Kinematic);
    EXPECT_EQ(StepAndTake(w), (std::vector<Recorded>{{Enter, trigger, again}}));
    w.RemoveBody(trigger);
    EXPECT_TRUE(StepAndTake(w).empty());
    EXPECT_TRUE(StepAndTake(w).empty());
}

TEST_F(Crossing, HandlersMayRemoveBodiesWhileEventsAreDispatched) {
    BodyId a = AddBox(w, glm::vec3(1), {0, 0, 0}, 0, false, BodyKind::Kinematic);
    BodyId b = AddBox(w, glm::vec3(1), {0.3f, 0, 0}, 0, false, BodyKind::Kinematic);
    BodyId c = AddBox(w, glm::vec3(1), {-0.3f, 0, 0}, 0, false, BodyKind::Kinematic);
    w.Step();
    std::vector<BodyId> seen;
    w.DispatchTriggerEvents([&](const TriggerEvent& e) {
        seen.push_back(e.other);
        // The first handler removes a later event's body, as a handler deactivating an object would.
        if (e.other == a) w.RemoveBody(b);
    });
    EXPECT_EQ(seen, (std::vector<BodyId>{a, c}));

    // Events of a body removed before dispatch are dropped too.
    w.SetPose(a, {10, 0, 0}, glm::quat(1, 0, 0, 0));
    w.Step();
    w.RemoveBody(a);
    EXPECT_TRUE(w.TakeTriggerEvents().empty());
}

TEST_F(Crossing, TurningTheTriggerFlagOffEndsTheOverlap) {
    BodyId a = AddBox(w, glm::vec3(1), {0, 0, 0}, 0, false, BodyKind::Kinematic);
    EXPECT_EQ(StepAndTake(w), (std::vector<Recorded>{{Enter, trigger, a}}));
    w.SetTrigger(trigger, false);
    EXPECT_EQ(StepAndTake(w), (std::vector<Recorded>{{Exit, trigger, a}}));
    w.SetTrigger(trigger, true);
    EXPECT_EQ(StepAndTake(w), (std::vector<Recorded>{{Enter, trigger, a}}));
}
