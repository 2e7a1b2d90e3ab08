/*
 * Tests the collider, rigidbody and character components through a running engine instead of the
 * bare world. Objects are mostly built with Box, a TriggerProbe writes its callbacks and updates
 * into a journal, and stepping the engine moves bodies and delivers trigger events. The tests then
 * compare the journal, query results or transforms with the expected outcome. Where only the
 * trigger events matter, the update entries are filtered out of the journal first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_test_support.h"
#include "log_expectations_support.h"
#include "physics_support.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rs::testing {
namespace {

using PhysicsComponents = EngineTest;

// Writes "<label>.enter(<other object>)" / ".exit(...)" into a journal.
class TriggerProbe : public Component {
public:
    // Borrowed and used without a check, so it has to be set before the first callback; Probe does
    // so right after adding the component.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    // Optional. It runs after the entry is written, so the entry stays even when the handler
    // deactivates the object.
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        journal->push_back(label + ".enter(" + other.gameObject().name + ")");
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { journal->push_back(label + ".exit(" + other.gameObject().name + ")"); }
    void FixedUpdate() override { journal->push_back(label + ".FixedUpdate"); }
    void Update() override { journal->push_back(label + ".Update"); }
};

GameObject* Box(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1), int layer = 0) {
    GameObject* o = GameObject::Create(name);
    o->layer = layer;
    o->transform().localPosition = pos;
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

// Keeps a pointer to the caller's journal, which must outlive the callbacks. The probe is returned
// so that a test can attach onEnter.
TriggerProbe* Probe(GameObject* o, std::vector<std::string>& journal, std::string label) {
    auto* p = o->AddComponent<TriggerProbe>();
    p->journal = &journal;
    p->label = std::move(label);
    return p;
}

// Drops the entries that end in suffix and keeps the rest in order. The length is compared first,
// because the subtraction of two unsigned sizes would wrap around for an entry shorter than the
// suffix.
std::vector<std::string> Without(const std::vector<std::string>& j, const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& s : j)
        if (s.size() < suffix.size() || s.compare(s.size() - suffix.size(), suffix.size(), suffix) != 0)
            out.push_back(s);
    return out;
}

}  // namespace

TEST_F(PhysicsComponents, RaycastNamesTheColliderAndFollowsTheObject) {
    GameObject* wall = Box("Wall", {0, 0, -5}, {4, 4, 1}, 9);
    GameObject* other = Box("Other", {0, 0, -3}, {1, 1, 1}, 2);  // Ignore Raycast
    engine.StepFrames(1);

    RaycastHit hit;
    // Other stands nearer, with its face 2.5 m away, but the default mask leaves layer 2 out, so
    // the wall at 4.5 m is the first hit.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit, 100));
    EXPECT_EQ(hit.gameObject.get(), wall);
    EXPECT_EQ(hit.collider.get(), wall->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.transform.get(), &wall->transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, 1u << 3));
    auto onlyOther = Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, 1u << 2);
    ASSERT_TRUE(onlyOther);
    EXPECT_EQ(onlyOther->gameObject.get(), other);

    // Moved, scaled and relayered objects are seen from the next frame on.
    wall->transform().localPosition = {0, 0, -8};
    wall->transform().localScale = {1, 1, 3};  // 3 deep: face at z = -6.5
    engine.StepFrames(1);
    auto moved = Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100);
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->distance, 6.5f, 1e-4f);
    wall->layer = 3;
    engine.StepFrames(1);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, 1u << 3));
}

TEST_F(PhysicsComponents, BodiesComeAndGoWithEnablingActivationAndDestruction) {
    GameObject* wall = Box("Wall", {0, 0, -5});
    auto* collider = wall->GetComponent<BoxCollider>();
    auto& world = PhysicsSystem::Of(engine).world();
    auto hits = [] { return Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100).has_value(); };
    engine.StepFrames(1);
    EXPECT_TRUE(hits());
    EXPECT_EQ(world.BodyCount(), 1u);

    collider->SetEnabled(false);
    // No engine step in between: switching the collider or its object off and on has to show in
    // the world at once.
    EXPECT_FALSE(hits());
    EXPECT_EQ(world.BodyCount(), 0u);
    collider->SetEnabled(true);
    EXPECT_TRUE(hits());

    wall->SetActive(false);
    EXPECT_FALSE(hits());
    wall->SetActive(true);
    EXPECT_TRUE(hits());

    // A collider under an inactive parent has no body either.
    GameObject* parent = GameObject::Create("Parent");
    // Switched off before the child exists, so the child's collider is added under a parent that
    // is already inactive. The count of 1 below is the wall alone.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", parent);
    child->AddComponent<SphereCollider>();
    EXPECT_EQ(world.BodyCount(), 1u);
    parent->SetActive(true);
    EXPECT_EQ(world.BodyCount(), 2u);

    Destroy(wall);
    engine.StepFrames(1);
    EXPECT_FALSE(hits());
    EXPECT_EQ(world.BodyCount(), 1u);
}

TEST_F(PhysicsComponents, TriggersReachEveryComponentOfBothObjectsOncePerCrossing) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    Probe(zone, journal, "zone");
    Probe(zone, journal, "zone2");
    GameObject* car = Box("Car", {-5, 0, 0});
    car->tag = "Car";
    car->layer = 13;
    car->AddComponent<Rigidbody>()->isKinematic = true;
    Probe(car, journal, "car");

    // Drive through and back at 6 m/s, one move per frame, as a path mover would.
    for (int i = 0; i < 200; ++i) {
        float t = i / 60.0f;
        // The half widths 1 and 0.5 make the boxes meet at |x| = 1.5. Going out, the car is inside
        // from about t = 0.58 to 1.08; it turns at x = 5.2 and passes again from about 2.32 to
        // 2.82, which gives two enters and two exits.
        float x = t < 1.7f ? -5 + 6 * t : 5.2f - 6 * (t - 1.7f);
        car->transform().localPosition = {x, 0, 0};
        engine.StepFrames(1);
    }
    std::vector<std::string> events = Without(Without(journal, ".FixedUpdate"), ".Update");
    // For each event the trigger's own components hear first, in the order they were added, then
    // those of the other object.
    const std::vector<std::string> expected = {
        "zone.enter(Car)", "zone2.enter(Car)", "car.enter(Zone)", "zone.exit(Car)", "zone2.exit(Car)", "car.exit(Zone)",
        "zone.enter(Car)", "zone2.enter(Car)", "car.enter(Zone)", "zone.exit(Car)", "zone2.exit(Car)", "car.exit(Zone)",
    };
    EXPECT_EQ(events, expected);
}

TEST_F(PhysicsComponents, TriggerCallbacksComeRightAfterTheFixedUpdatesOfTheirStep) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    Probe(zone, journal, "zone");
    engine.StepFrames(1);
    journal.clear();
    Box("Crate", {0, 0, 0})->AddComponent<Rigidbody>()->isKinematic = true;  // appears inside
    // A frame of 0.02 s contains one fixed step here, hence the single FixedUpdate entry ahead of
    // the enter and the Update after it.
    engine.StepFrames(1, 0.02);
    const std::vector<std::string> expected = {"zone.FixedUpdate", "zone.enter(Crate)", "zone.Update"};
    EXPECT_EQ(journal, expected);
}

TEST_F(PhysicsComponents, AHandlerDeactivatingObjectsMidDispatchIsSafe) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* a = Box("A", {-5, 0, 0});
    GameObject* b = Box("B", {-5, 0, 0});
    Probe(a, journal, "a");
    Probe(b, journal, "b");
    // Whatever enters first switches both itself and the zone off.
    Probe(zone, journal, "zone")->onEnter = [&](Collider& other) {
        // With both sides of the pair inactive, the remaining receivers, zone-late and a, are
        // passed over. B's enter is dropped as well, because the zone is off.
        other.gameObject().SetActive(false);
        zone->SetActive(false);
    };
    Probe(zone, journal, "zone-late");
    a->transform().localPosition = {0, 0, 0};
    b->transform().localPosition = {0.2f, 0, 0};
    engine.StepFrames(3);
    std::vector<std::string> events = Without(Without(journal, ".FixedUpdate"), ".Update");
    EXPECT_EQ(events, (std::vector<std::string>{"zone.enter(A)"}));
    // Back on while still overlapping: a fresh enter, no exit ever for the interrupted one.
    journal.clear();
    zone->SetActive(true);
    // A stayed inactive, so only B is left to enter. The handler runs again and switches B and the
    // zone off, which is why neither zone-late nor b has an entry.
    engine.StepFrames(1);
    events = Without(Without(journal, ".FixedUpdate"), ".Update");
    EXPECT_EQ(events, (std::vector<std::string>{"zone.enter(B)"}));
}

TEST_F(PhysicsComponents, SimulatedRigidbodyFallsAndWritesItsTransform) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* crate = Box("Crate", {0, 3, 0});
    auto* rb = crate->AddComponent<Rigidbody>();
    engine.AdvanceSeconds(2.0);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);

    rb->SetVelocity({0, 5, 0});
    engine.StepFrames(1, 0.02);
    // 5 m/s over 0.02 s lifts the crate by about 0.1 m, minus a little gravity, from its resting
    // height of 0.5.
    EXPECT_GT(crate->transform().position().y, 0.55f);
    // Kinematic: it stays where its transform puts it.
    rb->isKinematic = true;
    crate->transform().localPosition = {0, 4, 0};
    engine.AdvanceSeconds(1.0);
    EXPECT_NEAR(crate->transform().position().y, 4.0f, 1e-5f);
}

TEST_F(PhysicsComponents, CharacterControllerWalksAndItsTagReachesTriggers) {
    rs::testing::ExpectLogLine("which is disabled or inactive; nothing moved");
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* door = Box("Door", {0, 1, -6}, {3, 2, 1});
    door->GetComponent<BoxCollider>()->isTrigger = true;
    std::vector<std::string> seenTags;
    Probe(door, journal, "door")->onEnter = [&](Collider& other) { seenTags.push_back(other.gameObject().tag); };

    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    player->transform().localPosition = {0, 0.2f, 0};
    auto* cc = player->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    float vy = 0;
    // 150 frames at 4 m/s are 2.5 s, or 10 m along -z, right through the door's trigger, which
    // spans z from -5.5 to -6.5.
    for (int i = 0; i < 150; ++i) {
        if (!cc->isGrounded()) vy -= 20.0f / 60.0f;
        cc->Move(glm::vec3(0, vy, -4) / 60.0f);
        engine.StepFrames(1);
    }
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player->transform().position().y, cc->skinWidth, 2e-3f);
    EXPECT_NEAR(player->transform().position().z, -10.0f, 1e-3f);
    EXPECT_NEAR(cc->velocity().z, -4.0f, 1e-3f);
    EXPECT_EQ(seenTags, (std::vector<std::string>{"Player"}));

    // The interaction ray from the head does not hit the player's own capsule.
    auto ahead = Physics::Raycast(player->transform().position() + glm::vec3(0, 1.6f, 0), {0, 0, -1}, 3,
                                  Physics::AllLayers, TriggerQuery::Collide);
    // Triggers are included in this ray. The door's lies behind the player, who stands at z = -10
    // by now, so a hit could only come from the player's capsule around the start of the ray.
    EXPECT_FALSE(ahead);
    // The protocol's teleport moves the transform; the controller goes along.
    player->transform().localPosition = {5, 0.02f, 5};
    cc->Move({0, -0.1f, 0});
    EXPECT_NEAR(player->transform().position().x, 5.0f, 1e-4f);
    EXPECT_TRUE(cc->isGrounded());

    cc->SetEnabled(false);
    LogCapture cap;
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionNone);
    EXPECT_EQ(cap.CountLevel(LogLevel::Warning), 1);
    EXPECT_FALSE(cc->isGrounded());
}

TEST_F(PhysicsComponents, OverlapSphereAndCheckSphereUseObjectLayers) {
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 8);
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().localPosition = {0.5f, 0.3f, 0};
    ball->AddComponent<SphereCollider>()->radius = 0.3f;
    GameObject* capsule = GameObject::Create("Pole");
    capsule->transform().localPosition = {5, 0, 5};
    capsule->AddComponent<CapsuleCollider>();

    auto found = Physics::OverlapSphere({0, 0, 0}, 0.4f);
    // The floor touches the sphere, and so does the ball: sqrt(0.5^2 + 0.3^2) = 0.58 is less than
    // 0.4 + 0.3. The pole is about 7 m away.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(&found[0]->gameObject(), ground);
    EXPECT_EQ(&found[1]->gameObject(), ball);
    EXPECT_TRUE(Physics::CheckSphere({0, 0.1f, 0}, 0.4f, 1u << 8));
    // The ball is in reach here, 0.54 m away against 0.7, but it is not on layer 8; the floor is
    // 0.5 m away and out of reach. Without the mask the result would be true.
    EXPECT_FALSE(Physics::CheckSphere({0, 0.5f, 0}, 0.4f, 1u << 8));
    EXPECT_FALSE(Physics::CheckSphere({3, 3, 3}, 0.4f));
}

TEST_F(PhysicsComponents, MeshColliderBuildsOnceItsMeshIsSet) {
    rs::testing::ExpectLogLine("PhysicsWorld: cannot add a body tagged");
    GameObject* floor = GameObject::Create("Floor");
    LogCapture cap;
    auto* mesh = floor->AddComponent<MeshCollider>();  // no mesh yet: refused once
    engine.StepFrames(3);
    // One error for three frames: the refused collider must not report again on each step while it
    // has no mesh.
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 1);
    auto quad = std::make_shared<TriangleMeshData>();
    quad->vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    quad->indices = {0, 1, 2, 0, 2, 3};
    mesh->sharedMesh = quad;
    engine.StepFrames(1);
    auto hit = Physics::Raycast({0, 3, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject.get(), floor);
    EXPECT_NEAR(hit->distance, 3.0f, 1e-4f);
}

}  // namespace rs::testing
