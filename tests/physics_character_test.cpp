/*
 * Exercises CharacterMotor in a real PhysicsWorld built from boxes, ramps and a mesh quad. The
 * fixture owns the world, a floor and the motor; a test spawns the motor, usually lets it settle,
 * then drives it frame by frame and compares position, flags and grounded state with figures
 * worked out from the geometry. The vertical speed lives in the fixture, not in the motor, and
 * carries over from one walk to the next, so results depend on the order of the calls. Spawn has
 * to come first, because the other helpers use the motor without a check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/engine/Log.h"

#include "log_expectations_support.h"
#include "physics_support.h"
#include "platform/physics/CharacterMotor.h"
#include "platform/physics/PhysicsWorld.h"

using namespace rs;
using physics_test::AddBox;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kGravity = 20.0f;

// A floor whose top is y = 0 and a 2 m tall capsule whose position is its foot.
struct Character : ::testing::Test {
    PhysicsWorld world;
    BodyId floor = AddBox(world, {60, 1, 60}, {0, -0.5f, 0});
    CharacterMotorSettings settings = [] {
        CharacterMotorSettings s;
        s.center = {0, 1, 0};
        return s;
    }();
    std::unique_ptr<CharacterMotor> motor;
    float vy = 0.0f;

    void Spawn(glm::vec3 at) {
        motor = std::make_unique<CharacterMotor>(world, settings, at);
        vy = 0.0f;
    }

    // The walker's rule: horizontal velocity as given, gravity only while not grounded.
    void Walk(glm::vec3 horizontal, float seconds) {
        // Rounded, not truncated: 0.3 s divided by a float 1/60 may come out just under 18, and
        // the ledge test counts on exactly 18 frames.
        int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) Frame(horizontal);
    }
    // Gravity is added before the move, so a frame travels with its updated speed. Landing does
    // not reset vy: a motor that lands at about -4.3 m/s keeps pushing down by 4.3 / 60 = 0.07 m
    // each frame, and still has that speed when it leaves the ground.
    void Frame(glm::vec3 horizontal) {
        if (!motor->IsGrounded()) vy -= kGravity * kDt;
        motor->Move(glm::vec3(horizontal.x, vy, horizontal.z) * kDt);
    }
    // 30 frames of falling from rest cover 20 / 3600 * (1 + ... + 30) = 2.58 m, so a spawn point
    // higher than that above the ground would still be in the air afterwards.
    void Settle() { Walk({0, 0, 0}, 0.5f); }

    bool Penetrating() const {
        // Read from the motor and not from the fixture, because the motor may have corrected the
        // values it was given.
        const auto& s = motor->Settings();
        QueryFilter f;
        // The motor's own capsule is a body in this world and would otherwise be found overlapping
        // itself.
        f.ignore = motor->Body();
        return !world.CapsulePenetrations(s.radius, s.height, motor->Position() + s.center, f).empty();
    }
};

}  // namespace

TEST_F(Character, LandsOnTheFloorAndWalksAtTheGivenSpeed) {
    Spawn({0, 1, 0});
    Settle();
    ASSERT_TRUE(motor->IsGrounded());
    // At rest the foot hovers one skin width above the surface instead of touching it; the other
    // resting heights build on this.
    EXPECT_NEAR(motor->Position().y, settings.skinWidth, 2e-3f);
    EXPECT_NEAR(motor->GroundNormal().y, 1.0f, 1e-3f);

    glm::vec3 start = motor->Position();
    Walk({0, 0, 7.5f}, 1.0f);
    EXPECT_NEAR(motor->Position().z - start.z, 7.5f, 1e-3f);
    EXPECT_NEAR(motor->Position().y, start.y, 1e-3f);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_EQ(motor->Flags(), CollidedBelow);
}

TEST_F(Character, DoesNotFallThroughTheFloorAtAnySpeed) {
    struct Case {
        const char* name;
        glm::vec3 from;
        glm::vec3 displacement;
    };
    // Each displacement goes into a single Move call. A fall of 500 m ends far below the 1 m thick
    // floor, so a check of the end position alone would miss it; the path between has to be
    // tested.
    const Case cases[] = {
        {"one huge fall", {0, 50, 0}, {0, -500, 0}},
        {"diagonal dive", {0, 10, 0}, {30, -200, 10}},
        {"from touching", {0, 0.001f, 0}, {0, -5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spawn(c.from);
        motor->Move(c.displacement);
        EXPECT_TRUE(motor->IsGrounded());
        EXPECT_GE(motor->Position().y, 0.0f);
        EXPECT_LT(motor->Position().y, 0.05f);
        EXPECT_FALSE(Penetrating());
    }
    // A thin triangle-mesh floor stops it too.
    auto quad = std::make_shared<TriangleMeshData>();
    quad->vertices = {{-5, 20, -5}, {-5, 20, 5}, {5, 20, 5}, {5, 20, -5}};
    quad->indices = {0, 1, 2, 0, 2, 3};
    BodyDesc mesh;
    mesh.shape = ShapeDesc::Mesh(quad);
    world.AddBody(mesh);
    Spawn({0, 25, 0});
    // Two seconds, since Settle is too short here: a 5 m drop at 20 m/s^2 takes about 0.71 s.
    for (int i = 0; i < 120; ++i) Frame({0, 0, 0});
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_NEAR(motor->Position().y, 20.0f + settings.skinWidth, 0.01f);
}

TEST_F(Character, SlidesAlongAWallItWalksInto) {
    AddBox(world, {40, 4, 1}, {0, 2, 3.5f});  // face at z = 3
    Spawn({0, 0, 0});
    Settle();
    // 45 degrees into the wall at 10 m/s for 1 s.
    Walk(glm::vec3(7.0710678f, 0, 7.0710678f), 1.0f);
    glm::vec3 p = motor->Position();
    EXPECT_NEAR(p.z, 3.0f - settings.radius - settings.skinWidth, 5e-3f);
    // It reached the wall after 2.5 m of z; the x part kept going at full speed, and once
    // against the wall the blocked z part does not add to it.
    EXPECT_NEAR(p.x, 7.0710678f, 0.05f);
    EXPECT_TRUE(motor->Flags() & CollidedSides);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_FALSE(Penetrating());

    // Walking straight into it goes nowhere.
    Walk({0, 0, 5}, 0.5f);
    EXPECT_NEAR(motor->Position().x, p.x, 1e-3f);
    EXPECT_NEAR(motor->Position().z, p.z, 1e-3f);
}

TEST_F(Character, StepsUpLedgesNoHigherThanTheStepOffset) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    // The step offset is 0.3.
    const Case cases[] = {{0.1f, true}, {0.25f, true}, {0.29f, true}, {0.35f, false}, {0.45f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.stepHeight);
        BodyId step = AddBox(world, {10, c.stepHeight, 10}, {0, c.stepHeight / 2, 7});  // front face at z = 2
        Spawn({0, 0, 0});
        Settle();
        Walk({0, 0, 3}, 2.0f);
        glm::vec3 p = motor->Position();
        if (c.climbs) {
            EXPECT_NEAR(p.y, c.stepHeight + settings.skinWidth, 0.01f);
            // 3 m/s for 2 s is 6 m, the distance on flat ground: climbing the step may cost no
            // more than 0.02 m of forward travel.
            EXPECT_NEAR(p.z, 6.0f, 0.02f);
        } else {
            // Held back by the edge: the rounded foot touches it before the face.
            EXPECT_NEAR(p.y, settings.skinWidth, 0.01f);
            EXPECT_LE(p.z, 2.0f - 0.45f);
            EXPECT_TRUE(motor->Flags() & CollidedSides);
        }
        EXPECT_TRUE(motor->IsGrounded());
        EXPECT_FALSE(Penetrating());
        motor.reset();
        world.RemoveBody(step);
    }
}

TEST_F(Character, GroundedOnTheFloorButNotAtTheTopOfAJump) {
    Spawn({0, 0, 0});
    Settle();
    ASSERT_TRUE(motor->IsGrounded());
    // Set while grounded, so the first frame rises at the full 8 m/s and gravity starts with the
    // second.
    vy = 8.0f;  // the walker's jump speed
    float apex = 0.0f;
    // Starts as true so that the test fails if the loop below does not reach the apex.
    bool groundedNearApex = true;
    int framesAirborne = 0;
    for (int i = 0; i < 120; ++i) {
        float before = vy;
        Frame({0, 0, 2});
        // True around the last upward frame: vy falls by 1/3 each frame, from 8 to 0 in 24 of
        // them, so the state is sampled where the speed runs out.
        if (before > 0.0f && vy - kGravity * kDt <= 0.0f) groundedNearApex = motor->IsGrounded();
        apex = std::max(apex, motor->Position().y);
        if (!motor->IsGrounded()) ++framesAirborne;
        // Landing counts only after at least one airborne frame; otherwise a frame still grounded
        // at take-off would end the loop.
        if (framesAirborne > 0 && motor->IsGrounded()) break;
    }
    EXPECT_FALSE(groundedNearApex);
    // The formula gives 1.6 m. Moving in frames gives a little more: the sum of (8 - n / 3) / 60
    // for n = 0 to 24 is 1.67 m, which the tolerance covers.
    EXPECT_NEAR(apex, 8.0f * 8.0f / (2 * kGravity), 0.15f);
    // 0.8 s in the air, then grounded again on landing.
    EXPECT_NEAR(framesAirborne, 48, 2);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_NEAR(motor->Position().y, settings.skinWidth, 2e-3f);
}

TEST_F(Character, DoesNotClipIntoCorners) {
    struct Case {
        const char* name;
        float wallAngle;  // of the second wall against the first, degrees
    };
    const Case cases[] = {{"square corner", 90.0f}, {"acute corner", 40.0f}, {"obtuse corner", 135.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // First wall: face on the plane z = 3 (facing -z). Second wall hinged at (3, 3),
        // turned about Y so the corner between them opens towards the character.
        BodyId a = AddBox(world, {20, 4, 1}, {-7, 2, 3.5f});
        BodyDesc second;
        // The offset puts the hinge on an edge of the box: locally it fills x from 0 to 1 and z
        // from -20 to 0, and the face at x = 0 looks into the corner.
        second.shape = ShapeDesc::Box({1, 4, 20}, {0.5f, 0, -10});
        second.position = {3, 2, 3};
        // At 90 degrees there is no turn and the wall runs along -z. At 40 it turns by 50 and runs
        // towards (-0.77, -0.64), which is 40 degrees from the first wall's -x direction.
        second.rotation = glm::angleAxis(glm::radians(90.0f - c.wallAngle), glm::vec3(0, 1, 0));
        BodyId b = world.AddBody(second);
        Spawn({0, 0, 0});
        Settle();
        for (int i = 0; i < 240; ++i) {
            Frame(glm::vec3(4, 0, 4));
            ASSERT_FALSE(Penetrating()) << "frame " << i;
        }
        glm::vec3 p = motor->Position();
        EXPECT_LE(p.z, 3.0f - settings.radius + 1e-3f);
        // Nothing moves it once wedged.
        Walk(glm::vec3(4, 0, 4), 0.5f);
        EXPECT_LT(glm::distance(p, motor->Position()), 0.01f);
        motor.reset();
        world.RemoveBody(a);
        world.RemoveBody(b);
    }
}

TEST_F(Character, ClimbsWalkableSlopesAndSlidesOffSteepOnes) {
    struct Case {
        float degrees;
        bool walkable;
    };
    const Case cases[] = {{20.0f, true}, {40.0f, true}, {60.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " degrees");
        // A ramp rising along +z from z = 2.
        BodyDesc ramp;
        // Offset so that the origin lies on the lower edge of the top surface; the rotation pivots
        // there, and the surface starts at floor level.
        ramp.shape = ShapeDesc::Box({10, 0.5f, 20}, {0, -0.25f, 10});
        ramp.position = {0, 0, 2};
        ramp.rotation = glm::angleAxis(glm::radians(-c.degrees), glm::vec3(1, 0, 0));
        BodyId r = world.AddBody(ramp);
        Spawn({0, 0, 0});
        Settle();
        Walk({0, 0, 3}, 1.5f);
        // Height of the ramp surface under the capsule's axis. The rounded foot touches uphill of
        // its lowest point, which therefore floats radius * (1 / cos - 1) above the surface: 0.15
        // m for a radius of 0.5 at 40 degrees, within the 0.2 allowed.
        float rise = std::tan(glm::radians(c.degrees)) * (motor->Position().z - 2.0f);
        if (c.walkable) {
            EXPECT_GT(motor->Position().z, 4.0f);
            EXPECT_NEAR(motor->Position().y, rise, 0.2f);
            EXPECT_TRUE(motor->IsGrounded());
        } else {
            EXPECT_LT(motor->Position().y, 0.3f);
        }
        EXPECT_FALSE(Penetrating());
        motor.reset();
        world.RemoveBody(r);
    }
}

TEST_F(Character, WalksOffALedgeAndFallsUnderGravity) {
    AddBox(world, {4, 3, 4}, {0, 1.5f, 0});  // a platform, top at y = 3, edge at z = 2
    Spawn({0, 3.5f, 0});
    Settle();
    ASSERT_NEAR(motor->Position().y, 3.0f + settings.skinWidth, 2e-3f);
    Walk({0, 0, 5}, 0.3f);  // 1.5 m: still on it
    EXPECT_TRUE(motor->IsGrounded());
    // Counts the frames that began grounded; the limit of 600 ends the loop if the motor does not
    // leave the platform.
    int airborne = 0;
    while (motor->IsGrounded() && airborne < 600) {
        Frame({0, 0, 5});
        ++airborne;
    }
    ASSERT_FALSE(motor->IsGrounded());
    EXPECT_GT(motor->Position().z, 2.0f);
    // Falls freely from there, starting with the vertical speed it kept while grounded.
    float yAtEdge = motor->Position().y;
    float v0 = vy;
    Walk({0, 0, 5}, 0.3f);
    float expectedDrop = 0.0f;
    // Repeats what Frame does: in frame k the downward speed is -v0 + k / 3. With v0 near -4.3 the
    // 18 frames give about 1.3 + 0.95 = 2.25 m, less than the platform's height of 3 m, so no
    // landing disturbs the sum.
    for (int k = 1; k <= 18; ++k) expectedDrop += (-v0 + kGravity * kDt * k) * kDt;
    EXPECT_NEAR(yAtEdge - motor->Position().y, expectedDrop, 1e-3f);
    Walk({0, 0, 0}, 1.0f);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_NEAR(motor->Position().y, settings.skinWidth, 2e-3f);
}

TEST_F(Character, CeilingsStopAJumpAndDynamicBodiesAndTriggersNeverBlock) {
    AddBox(world, {10, 1, 10}, {0, 3.5f, 0});  // underside at y = 3
    BodyId trig = AddBox(world, {2, 2, 2}, {0, 1, 3}, 0, true);
    BodyDesc crate;
    crate.shape = ShapeDesc::Box(glm::vec3(0.5f));
    crate.kind = BodyKind::Dynamic;
    crate.position = {0, 0.25f, 6};
    world.AddBody(crate);
    Spawn({0, 0, 0});
    Settle();
    unsigned flags = motor->Move({0, 3, 0});
    EXPECT_TRUE(flags & CollidedAbove);
    EXPECT_NEAR(motor->Position().y + settings.height, 3.0f - settings.skinWidth, 5e-3f);
    Walk({0, 0, 0}, 1.0f);

    bool entered = false;
    for (int i = 0; i < 60 * 3; ++i) {
        Frame({0, 0, 3});
        // Trigger events are taken after a world step. The other tests in this file drive only the
        // motor and do not step the world.
        world.Step();
        for (const TriggerEvent& e : world.TakeTriggerEvents())
            entered |= e.type == TriggerEvent::Type::Enter && e.trigger == trig && e.other == motor->Body();
    }
    EXPECT_TRUE(entered);
    EXPECT_NEAR(motor->Position().z, 9.0f, 0.01f);  // straight through the trigger and the crate
}

TEST_F(Character, PushedOutOfAKinematicBodyThatMovedIntoIt) {
    Spawn({0, 0, 0});
    Settle();
    BodyId door = AddBox(world, {4, 4, 1}, {0, 2, 3}, 0, false, BodyKind::Kinematic);
    world.SetPose(door, {0, 2, 0.7f}, glm::quat(1, 0, 0, 0));  // face at z = 0.2, inside the capsule
    ASSERT_TRUE(Penetrating());
    // Moving the door does not push the character by itself, as the assertion above shows. The
    // next Move resolves the overlap even though its own displacement is only 1 cm downwards.
    motor->Move({0, -0.01f, 0});
    EXPECT_FALSE(Penetrating());
    EXPECT_LT(motor->Position().z, 0.2f - settings.radius + 1e-3f);
    EXPECT_TRUE(motor->IsGrounded());
}

TEST_F(Character, BadSettingsAndDisplacementsAreCorrected) {
    rs::testing::ExpectLogLine("CharacterMotor: radius");
    rs::testing::ExpectLogLine("CharacterMotor: skin width");
    rs::testing::ExpectLogLine("CharacterMotor: layer");
    rs::testing::ExpectLogLine("CharacterMotor: Move with a displacement that is not finite ignored");
    settings.radius = -1;
    settings.height = 0.1f;
    settings.skinWidth = 5;
    settings.layer = 40;
    LogCapture cap;
    Spawn({0, 0.5f, 0});
    EXPECT_EQ(motor->Settings().radius, 0.5f);
    // Twice the corrected radius: a capsule cannot be shorter than its two round ends.
    EXPECT_EQ(motor->Settings().height, 1.0f);
    EXPECT_LE(motor->Settings().skinWidth, 0.25f);
    EXPECT_EQ(motor->Settings().layer, 0);
    EXPECT_GE(cap.CountLevel(LogLevel::Warning), 3);
    glm::vec3 before = motor->Position();
    motor->Move({NAN, 0, 0});
    EXPECT_EQ(motor->Position(), before);
}

TEST(CharacterMotorLifetime, OutlivingItsWorldIsSafe) {
    rs::testing::ExpectLogLine("CharacterMotor: Move after its physics world was destroyed ignored");
    auto world = std::make_unique<PhysicsWorld>();
    CharacterMotor motor(*world, CharacterMotorSettings{}, {0, 0, 0});
    EXPECT_EQ(world->BodyCount(), 1u);
    world.reset();
    LogCapture cap;
    motor.Move({1, 0, 0});
    EXPECT_EQ(cap.CountLevel(LogLevel::Warning), 1);
}

// A character standing still skips its sweeps while nothing around it changes; every change
// to the ground under it must still be felt on the next move.
TEST_F(Character, RestingCharacterFeelsTheGroundChangeUnderIt) {
    struct Case {
        const char* what;
        std::function<void(PhysicsWorld&, BodyId)> change;
        // The expected height when grounded is true, and otherwise a bound the foot must have
        // dropped below.
        float footY;
        bool grounded;
    };
    const Case cases[] = {
        {"floor removed", [](PhysicsWorld& w, BodyId f) { w.RemoveBody(f); }, -1.0f, false},
        {"floor lowered", [](PhysicsWorld& w, BodyId f) { w.SetPose(f, {0, -1.0f, 0}, glm::quat(1, 0, 0, 0)); },
         -0.5f, true},
        {"floor raised into the feet",
         [](PhysicsWorld& w, BodyId f) { w.SetPose(f, {0, -0.4f, 0}, glm::quat(1, 0, 0, 0)); }, 0.1f, true},
        {"floor made a trigger", [](PhysicsWorld& w, BodyId f) { w.SetTrigger(f, true); }, -1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (world.IsAlive(floor)) world.RemoveBody(floor);  // the "floor removed" case took it already
        floor = AddBox(world, {60, 1, 60}, {0, -0.5f, 0});
        Spawn({0, 0.5f, 0});
        Settle();
        ASSERT_TRUE(motor->IsGrounded());
        ASSERT_NEAR(motor->Position().y, 0.0f, 0.05f);
        c.change(world, floor);
        // 18 frames with the speed kept from landing, about -4.3 m/s, carry an unsupported
        // character down by some 2 m, well past the -1 bound.
        Walk({0, 0, 0}, 0.3f);
        if (c.grounded) {
            EXPECT_NEAR(motor->Position().y, c.footY, 0.05f);
        } else {
            EXPECT_LT(motor->Position().y, c.footY);
        }
        EXPECT_EQ(motor->IsGrounded(), c.grounded);
        EXPECT_FALSE(Penetrating());
    }
}
