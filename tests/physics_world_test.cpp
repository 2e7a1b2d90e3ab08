/*
 * Checks what ray casts, sphere overlaps, body bookkeeping and stepping report, by building small
 * worlds whose answers can be worked out by hand. Most tests place boxes, spheres or capsules
 * along the z axis, shoot a ray and compare body, distance, point and normal with plain geometry.
 * Each test makes its own world, so ids and poses do not carry over from one to the next. Tests
 * that provoke warnings announce the wanted log text first, then count the lines with a LogCapture
 * opened just before the bad calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "log_expectations_support.h"
#include "physics_support.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"

using namespace rs;

using physics_test::AddBox;

namespace {

std::shared_ptr<TriangleMeshData> Quad(float half) {
    // A floor quad at y = 0 whose front faces look up (counter-clockwise seen from above).
    auto m = std::make_shared<TriangleMeshData>();
    // Winding decides which side is solid. For the first triangle the edges are (0, 0, 2h) and
    // (2h, 0, 2h), whose cross product is (0, 4h², 0), so the normal points up. Swapping two
    // indices would turn the floor over and make the downward ray in the mesh test miss.
    m->vertices = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

}  // namespace

TEST(PhysicsRaycast, NearestHitWithinTheLayerMask) {
    PhysicsWorld w;
    // Unit boxes reach half a unit either side of their centre, so the three near faces lie at z =
    // 1.5, 4.5 and 7.5. The nearest box is on layer 5 and the other two on layer 9, which lets the
    // mask alone change the answer.
    BodyId nearOther = AddBox(w, glm::vec3(1), {0, 0, 2}, 5);
    BodyId mid = AddBox(w, glm::vec3(1), {0, 0, 5}, 9);
    BodyId far = AddBox(w, glm::vec3(1), {0, 0, 8}, 9);
    (void)far;

    auto all = w.Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->body, nearOther);
    EXPECT_NEAR(all->distance, 1.5f, 1e-3f);
    EXPECT_NEAR(all->point.z, 1.5f, 1e-3f);
    EXPECT_NEAR(all->normal.z, -1.0f, 1e-3f);

    // The mask holds one bit per layer, so 1 << 9 passes layer 9 only. The closer box must neither
    // be returned nor block the ray to the one behind it.
    auto layer9 = w.Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 9);
    ASSERT_TRUE(layer9);
    EXPECT_EQ(layer9->body, mid);
    EXPECT_NEAR(layer9->distance, 4.5f, 1e-3f);

    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 3));
    // Too short to reach the first box.
    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, 1.4f));
    // A direction need not be normalised.
    auto scaled = w.Raycast({0, 0, 0}, {0, 0, 10}, 100);
    // Distance is in world units, not in multiples of the direction: with (0, 0, 10) the answer
    // stays 1.5 and does not become 0.15.
    ASSERT_TRUE(scaled);
    EXPECT_NEAR(scaled->distance, 1.5f, 1e-3f);
}

TEST(PhysicsRaycast, DefaultMaskSkipsIgnoreRaycastLayerAndTriggersUnlessAsked) {
    PhysicsWorld w;
    // Both of these stand in front of the wall, so a default cast reaches the wall only if it
    // passes through the two of them.
    AddBox(w, glm::vec3(1), {0, 0, 2}, kIgnoreRaycastLayer);
    BodyId trigger = AddBox(w, glm::vec3(1), {0, 0, 4}, 0, true);
    BodyId wall = AddBox(w, glm::vec3(1), {0, 0, 6});

    auto hit = w.Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, wall);

    // Asking for triggers leaves the layer mask as it was, so the box on the ignored layer at z =
    // 2 is still skipped and the trigger at z = 4 comes first.
    auto withTriggers = w.Raycast({0, 0, 0}, {0, 0, 1}, 100, kDefaultRaycastLayers, TriggerQuery::Collide);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->body, trigger);

    // With the layer mask and the trigger filter both wide open, each of the three boxes is
    // reported, sorted from near to far at 1.5, 3.5 and 5.5.
    auto all = w.RaycastAll({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, TriggerQuery::Collide);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_LT(all[0].distance, all[1].distance);
    EXPECT_LT(all[1].distance, all[2].distance);
    EXPECT_EQ(all[2].body, wall);
}

TEST(PhysicsRaycast, OriginInsideAConvexShapeDoesNotHitIt) {
    // The interaction ray starts inside the player's own capsule.
    PhysicsWorld w;
    // Height 2 counts the round ends, so with radius 0.5 the cap centres sit at y = ±0.5. The ray
    // origin at y = 0.6 is 0.1 from the upper one and thus inside the capsule.
    BodyDesc capsule;
    capsule.shape = ShapeDesc::Capsule(0.5f, 2.0f);
    capsule.kind = BodyKind::Kinematic;
    BodyId player = w.AddBody(capsule);
    BodyId wall = AddBox(w, {4, 4, 1}, {0, 0, 3});
    // A second shape around the same origin: skipping must work for several enclosing bodies at
    // once, not just the first one met.
    BodyDesc sphere;
    sphere.shape = ShapeDesc::Sphere(0.3f);
    sphere.position = {0, 0.6f, 0};
    w.AddBody(sphere);

    auto hit = w.Raycast({0, 0.6f, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, wall);
    // From outside, the same capsule is hit.
    auto fromOutside = w.Raycast({0, 0, -3}, {0, 0, 1}, 10);
    // This ray runs at y = 0, below the small sphere whose lowest point is y = 0.3, so the capsule
    // side at z = -0.5 is the first surface, 2.5 from the start.
    ASSERT_TRUE(fromOutside);
    EXPECT_EQ(fromOutside->body, player);
    EXPECT_NEAR(fromOutside->distance, 2.5f, 1e-4f);
}

TEST(PhysicsRaycast, HitsEachPrimitiveAtItsSurface) {
    const glm::quat none(1, 0, 0, 0);
    const glm::quat yaw45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    const glm::quat lying = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    struct Case {
        const char* name;
        ShapeDesc shape;
        glm::quat rotation;
        glm::vec3 origin, direction;
        // A negative distance marks a ray that must miss; the normal is then not looked at.
        float distance;
        glm::vec3 normal;
    };
    // The shape is centred at z = 5 in each case. The turned box shows a corner 0.70711 in front
    // of its centre; at x = 0.2 the face has receded by 0.2, giving 5 - 0.50711 = 4.49289. On the
    // capsule cap, y = 1.2 is 0.2 above the cap centre at y = 1, so the surface is sqrt(0.25 -
    // 0.04) = 0.45826 in front and the distance 4.54174. Lying down, the capsule ends at x = 1.5,
    // so x = 1.6 misses.
    const Case cases[] = {
        {"box face", ShapeDesc::Box(glm::vec3(1)), none, {0, 0, 0}, {0, 0, 1}, 4.5f, {0, 0, -1}},
        {"turned box", ShapeDesc::Box(glm::vec3(1)), yaw45, {0.2f, 0, 0}, {0, 0, 1}, 4.49289f, {0.70711f, 0, -0.70711f}},
        {"sphere off centre", ShapeDesc::Sphere(1), none, {0.6f, 0, 0}, {0, 0, 1}, 4.2f, {0.6f, 0, -0.8f}},
        {"capsule side", ShapeDesc::Capsule(0.5f, 3), none, {0, 0.3f, 0}, {0, 0, 1}, 4.5f, {0, 0, -1}},
        {"capsule cap", ShapeDesc::Capsule(0.5f, 3), none, {0, 1.2f, 0}, {0, 0, 1}, 4.54174f, {0, 0.4f, -0.91652f}},
        {"capsule top", ShapeDesc::Capsule(0.5f, 3), none, {0, 5, 5}, {0, -1, 0}, 3.5f, {0, 1, 0}},
        {"lying capsule", ShapeDesc::Capsule(0.5f, 3), lying, {0.8f, 0, 0}, {0, 0, 1}, 4.5f, {0, 0, -1}},
        {"lying capsule beyond its end", ShapeDesc::Capsule(0.5f, 3), lying, {1.6f, 0, 0}, {0, 0, 1}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per case keeps the shapes already tried out of the ray's way.
        PhysicsWorld w;
        BodyDesc d;
        d.shape = c.shape;
        d.position = {0, 0, 5};
        d.rotation = c.rotation;
        BodyId id = w.AddBody(d);
        auto hit = w.Raycast(c.origin, c.direction, 20);
        if (c.distance < 0) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->body, id);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        // The length of the difference is compared, so one tolerance covers the three components
        // together.
        EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(hit->point, c.origin + c.direction * c.distance), 0.0f, 1e-4f);
    }
}

TEST(PhysicsRaycast, TriangleMeshIsHitOnItsFrontFaceOnly) {
    PhysicsWorld w;
    BodyDesc d;
    d.shape = ShapeDesc::Mesh(Quad(5));
    BodyId floor = w.AddBody(d);
    ASSERT_TRUE(floor);
    auto down = w.Raycast({1, 2, 1}, {0, -1, 0}, 10);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->body, floor);
    EXPECT_NEAR(down->distance, 2.0f, 1e-4f);
    EXPECT_NEAR(down->normal.y, 1.0f, 1e-4f);
    // From below, the ray meets the back of the same triangles and passes through.
    EXPECT_FALSE(w.Raycast({1, -2, 1}, {0, 1, 0}, 10));
}

TEST(PhysicsRaycast, BadInputGivesNoHitAndAWarning) {
    // Two texts cover three warnings, because the NaN length and the NaN origin give the same
    // message.
    rs::testing::ExpectLogLine("PhysicsWorld: ray cast with a zero direction; no hit");
    rs::testing::ExpectLogLine("PhysicsWorld: ray cast with a value that is not a finite number; no hit");
    PhysicsWorld w;
    AddBox(w, glm::vec3(1), {0, 0, 2});
    LogCapture cap;
    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 0}, 10));
    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, NAN));
    EXPECT_FALSE(w.Raycast({NAN, 0, 0}, {0, 0, 1}, 10));
    // Counted before the next two casts on purpose: a zero or an infinite length is valid input
    // and is not part of this total.
    EXPECT_EQ(cap.CountLevel(LogLevel::Warning), 3);
    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, 0));  // zero length is legal and hits nothing
    EXPECT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, INFINITY));
}

TEST(PhysicsOverlapSphere, FindsTouchingBodiesInTheMaskInAdditionOrder) {
    rs::testing::ExpectLogLine("PhysicsWorld: OverlapSphere with centre");
    PhysicsWorld w;
    // With the sphere at x = 0.4 and radius 0.6, box a contains the centre, while b (face at 0.9)
    // and the trigger (face at y = 0.5) are each 0.5 away and so within reach.
    BodyId a = AddBox(w, glm::vec3(1), {0, 0, 0}, 0);
    BodyId b = AddBox(w, glm::vec3(1), {1.4f, 0, 0}, 4);  // face at x = 0.9
    AddBox(w, glm::vec3(1), {3, 0, 0}, 0);                 // out of reach
    BodyId trig = AddBox(w, glm::vec3(1), {0, 1.0f, 0}, 0, true);
    BodyDesc big;  // the sphere sits wholly inside this one
    big.shape = ShapeDesc::Box(glm::vec3(10));
    big.layer = 7;
    BodyId enclosing = w.AddBody(big);

    struct Case {
        std::uint32_t mask;
        TriggerQuery triggers;
        std::vector<BodyId> expected;
    };
    // The expected lists are compared as vectors, so order counts as well as content. The
    // enclosing box was added last and comes last, even though the sphere's centre lies inside it.
    const Case cases[] = {
        {kAllLayers, TriggerQuery::Ignore, {a, b, enclosing}},
        {kAllLayers, TriggerQuery::Collide, {a, b, trig, enclosing}},
        {1u << 4, TriggerQuery::Ignore, {b}},
        {1u << 0, TriggerQuery::Ignore, {a}},
        {1u << 12, TriggerQuery::Collide, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(w.OverlapSphere({0.4f, 0, 0}, 0.6f, c.mask, c.triggers), c.expected);

    // Just short of the neighbour's face.
    EXPECT_EQ(w.OverlapSphere({0.4f, 0, 0}, 0.45f, 1u << 4), std::vector<BodyId>{});
    LogCapture cap;
    // A negative radius finds nothing, not even the boxes around the centre, and costs one
    // warning.
    EXPECT_TRUE(w.OverlapSphere({0, 0, 0}, -1).empty());
    EXPECT_EQ(cap.CountLevel(LogLevel::Warning), 1);
}

TEST(PhysicsWorldBodies, StaleIdsNameNothingAndBadShapesAreRefused) {
    rs::testing::ExpectLogLine("PhysicsWorld: SetPose on a body that does not exist (id");
    rs::testing::ExpectLogLine("PhysicsWorld: RemoveBody on a body that does not exist (id");
    rs::testing::ExpectLogLine("PhysicsWorld: cannot add a body tagged");
    PhysicsWorld w;
    BodyId first = AddBox(w, glm::vec3(1), {0, 0, 2});
    w.RemoveBody(first);
    BodyId second = AddBox(w, glm::vec3(1), {0, 0, 2});
    // An id therefore carries more than its slot index; comparing the index alone would mistake
    // the old body for the new one.
    EXPECT_EQ(second.index, first.index);  // the slot is reused ...
    EXPECT_FALSE(w.IsAlive(first));        // ... but the old id stays dead
    EXPECT_TRUE(w.IsAlive(second));
    EXPECT_EQ(w.BodyCount(), 1u);

    LogCapture cap;
    // Both calls use the dead id whose slot now belongs to the second body. They must warn and
    // leave that body alone, which the position check below confirms.
    w.SetPose(first, {1, 1, 1}, glm::quat(1, 0, 0, 0));
    w.RemoveBody(first);
    EXPECT_EQ(cap.CountLevel(LogLevel::Warning), 2);
    EXPECT_EQ(w.Position(second), glm::vec3(0, 0, 2));

    BodyDesc bad;
    bad.shape = ShapeDesc::Sphere(0.0f);
    EXPECT_FALSE(w.AddBody(bad));
    bad.shape = ShapeDesc::Mesh(nullptr);
    EXPECT_FALSE(w.AddBody(bad));
    auto broken = std::make_shared<TriangleMeshData>();
    broken->vertices = {{0, 0, 0}, {1, 0, 0}};
    // Index 2 points past the two vertices, so the mesh is refused before anything could read
    // beyond the array.
    broken->indices = {0, 1, 2};
    bad.shape = ShapeDesc::Mesh(broken);
    EXPECT_FALSE(w.AddBody(bad));
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 3);
    // A refused shape leaves no body behind: the count is still the one from before the three
    // attempts.
    EXPECT_EQ(w.BodyCount(), 1u);
}

TEST(PhysicsWorldBodies, CentreOffsetAndScaleShapeTheCollider) {
    PhysicsWorld w;
    BodyDesc d;
    d.shape = ShapeDesc::Box(glm::vec3(1), {0, 1, 0});
    d.position = {0, 0, 5};
    // The scale acts on the offset as well as the size: centre 1 becomes 2 and the box spans y = 1
    // to 3, with its near face at z = 4. The body's own position stays the unshifted pose.
    d.scale = {2, 2, 2};  // a 2x2x2 box centred 2 above the origin
    BodyId box = w.AddBody(d);
    EXPECT_EQ(w.Position(box), glm::vec3(0, 0, 5));
    auto hit = w.Raycast({0, 2, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    EXPECT_FALSE(w.Raycast({0, 0.5f, 0}, {0, 0, 1}, 10));

    // Turned a quarter about Y, the offset still points up; shrunk, the face comes closer.
    w.SetPose(box, {0, 0, 5}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // SetShape takes the scale anew. At scale 1 the box spans y = 0.5 to 1.5 and its near face
    // moves back to z = 4.5.
    ASSERT_TRUE(w.SetShape(box, ShapeDesc::Box(glm::vec3(1), {0, 1, 0}), glm::vec3(1)));
    hit = w.Raycast({0, 1, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

TEST(PhysicsWorldDynamics, DynamicBodyFallsAndRestsOnTheFloor) {
    PhysicsWorld w;
    // A slab 1 thick centred at y = -0.5 has its top at y = 0, so a ball of radius 0.5 comes to
    // rest with its centre at 0.5.
    AddBox(w, {20, 1, 20}, {0, -0.5f, 0});
    BodyDesc d;
    d.shape = ShapeDesc::Sphere(0.5f);
    d.kind = BodyKind::Dynamic;
    d.position = {0, 3, 0};
    BodyId ball = w.AddBody(d);
    // One step is 0.02 s, so 20 steps make the 0.4 s used below. The tolerance of 0.1 leaves room
    // for the error of stepping in discrete time.
    for (int i = 0; i < 20; ++i) w.Step();
    // Free fall for 0.4 s: about 0.78 down.
    EXPECT_NEAR(w.Position(ball).y, 3.0f - 0.5f * 9.81f * 0.4f * 0.4f, 0.1f);
    for (int i = 0; i < 200; ++i) w.Step();
    EXPECT_NEAR(w.Position(ball).y, 0.5f, 0.05f);

    // A body without gravity keeps its velocity.
    d.useGravity = false;
    d.position = {5, 5, 0};
    BodyId floating = w.AddBody(d);
    w.SetLinearVelocity(floating, {1, 0, 0});
    // 50 steps are one second, so a speed of 1 takes the body from x = 5 to 6. The tight
    // tolerances would expose damping or leftover gravity.
    for (int i = 0; i < 50; ++i) w.Step();
    EXPECT_NEAR(w.Position(floating).x, 6.0f, 1e-3f);
    EXPECT_NEAR(w.Position(floating).y, 5.0f, 1e-4f);
}

TEST(PhysicsWorldDynamics, KinematicBodyPushesADynamicOne) {
    PhysicsWorld w;
    // Without gravity there is no need for a floor, and contact with the pusher is the only thing
    // that moves the crate.
    w.SetGravity({0, 0, 0});
    BodyId pusher = AddBox(w, glm::vec3(1), {0, 0, 0}, 0, false, BodyKind::Kinematic);
    BodyDesc d;
    d.shape = ShapeDesc::Box(glm::vec3(1));
    d.kind = BodyKind::Dynamic;
    d.position = {1.2f, 0, 0};
    BodyId crate = w.AddBody(d);
    for (int i = 1; i <= 50; ++i) {
        // The pusher advances 0.04 per step. The gap between the faces is 0.2, so they meet after
        // about five steps, and the pusher ends at x = 2 with its front face at 2.5. A crate left
        // behind would still be at 1.2.
        w.SetPose(pusher, {0.04f * i, 0, 0}, glm::quat(1, 0, 0, 0));
        w.Step();
    }
    EXPECT_GT(w.Position(crate).x, 2.0f);
}
