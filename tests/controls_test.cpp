/*
 * Builds small rigs of control components by hand, feeds them scripted input, steps the engine by
 * fixed frames and compares transforms, animator flags and logs with values worked out from speeds
 * and frame counts. Input overrides persist from frame to frame, so a test sets one, steps, and
 * then clears or replaces it. Rigs are stepped before measuring wherever start-up or settling
 * would disturb the numbers. The last test loads a complete scene instead and walks its player up
 * to its door.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "controls/CamMovement.h"
#include "controls/FixedTouchField.h"
#include "controls/MoveableObject.h"
#include "controls/Movement.h"
#include "controls/ParticleRaycast.h"
#include "platform/engine/DebugLines.h"
#include "controls/rotate.h"
#include "engine_test_support.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"

namespace {

using rs::testing::EngineTest;
// Sixty frames make one second, so the expected distances and angles below are a rate times frames
// times this step.
constexpr double kDt = 1.0 / 60.0;

// The box is 1 thick and centred at y = -0.5, which puts its top face exactly at y = 0. The
// default layer 8 matches the ground mask that MakeWalker sets; on another layer the floor would
// still be solid but would not match that mask.
GameObject* Floor(int layer = 8) {
    GameObject* floor = GameObject::Create("Floor");
    floor->layer = layer;
    floor->transform().localPosition = {0, -0.5f, 0};
    floor->AddComponent<BoxCollider>()->size = {200, 1, 200};
    return floor;
}

// The keyboard walker's rig: body with the controller, foot marker at the bottom.
struct Walker {
    GameObject* body;
    Movement* movement;
    CharacterController* cc;
};

// The controller's centre lies 1 above the body's origin, so the origin marks the feet and heights
// can be compared directly with the floor at 0. The foot marker gets no offset and therefore sits
// at that same origin.
Walker MakeWalker(glm::vec3 at) {
    GameObject* body = GameObject::Create("Player");
    body->tag = "Player";
    body->transform().localPosition = at;
    auto* cc = body->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    GameObject* foot = GameObject::Create("GroundCheck", body);
    auto* m = body->AddComponent<Movement>();
    m->cc = cc;
    m->grouncheck = &foot->transform();
    // A bit mask, not a layer number: bit 8 stands for layer 8.
    m->groundMask = 1u << 8;
    return {body, m, cc};
}

TEST_F(EngineTest, KeyboardWalkerMovesAtItsSpeedAlongItsFacing) {
    Floor();
    Walker w = MakeWalker({0, 0.02f, 0});
    // Facing +X: a quarter turn to the right of the default -Z.
    w.body->transform().localRotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));
    // Half a second to settle from the 0.02 drop; otherwise that fall would show up in moved.y.
    engine.StepFrames(30, kDt);
    glm::vec3 start = w.body->transform().position();
    engine.input().SetAxisOverride("Vertical", 1.0f);
    engine.StepFrames(60, kDt);
    glm::vec3 moved = w.body->transform().position() - start;
    // Sixty frames are one second, so 30 units means 30 units per second, all of it along the
    // turned facing.
    EXPECT_NEAR(moved.x, 30.0f, 0.05f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
}

TEST_F(EngineTest, KeyboardWalkerJumpsFromTheGroundOnly) {
    Floor();
    Walker w = MakeWalker({0, 0.02f, 0});
    engine.StepFrames(30, kDt);
    float y0 = w.body->transform().position().y;
    engine.input().SetKey("space", true);
    engine.StepFrames(1, kDt);
    // sqrt(3 * 2 * 20) = 10.95 up, less one frame of gravity, for one frame.
    float rise = w.body->transform().position().y - y0;
    // In numbers: (10.954 - 0.333) / 60, a rise of about 0.177.
    EXPECT_NEAR(rise, (std::sqrt(120.0f) - 20.0f * kDt) * kDt, 1e-3f);
    // Held in the air, a second press does nothing.
    engine.input().SetKey("space", false);
    // The key is up for ten frames, so the next SetKey counts as a new press. The flight lasts
    // about 2 * 10.95 / 20 = 1.1 s, or 66 frames, so the walker is still well off the ground.
    engine.StepFrames(10, kDt);
    float before = w.body->transform().position().y;
    engine.StepFrames(1, kDt);
    float lastRise = w.body->transform().position().y - before;
    before = w.body->transform().position().y;
    engine.input().SetKey("space", true);
    engine.StepFrames(1, kDt);
    // Gravity takes 20 * dt off the speed each frame, so each rise is 20 * dt * dt = 0.0056
    // smaller than the one before. An accepted second jump would break that pattern.
    EXPECT_NEAR(w.body->transform().position().y - before, lastRise - 20.0f * kDt * kDt, 1e-4f);
    engine.input().SetKey("space", false);
    // Two seconds outlast the 1.1 s flight, so the walker has landed and rests one skin width
    // above the floor.
    engine.StepFrames(120, kDt);
    EXPECT_NEAR(w.body->transform().position().y, w.cc->skinWidth, 2e-3f);
}

TEST_F(EngineTest, MouseLookTiltsTheHeadWithinNinetyDegreesAndTurnsTheBody) {
    GameObject* body = GameObject::Create("Body");
    GameObject* head = GameObject::Create("Head", body);
    // The component sits on the head, which takes the pitch, while fp names the body, which takes
    // the yaw.
    head->AddComponent<CamMovement>()->fp = &body->transform();
    engine.StepFrames(1, kDt);
    EXPECT_TRUE(engine.input().cursorLocked);

    // Mouse up (positive Y) for 10 frames: 100 * 1 * dt degrees a frame, the view turning up.
    engine.input().SetAxisOverride("Mouse Y", 1.0f);
    engine.StepFrames(10, kDt);
    glm::vec3 look = head->transform().rotation() * glm::vec3(0, 0, -1);
    // The look vector has length 1, so its y is the sine of the pitch; 100 * 10 / 60 is 16.67
    // degrees.
    EXPECT_NEAR(glm::degrees(std::asin(look.y)), 100.0f * 10 * kDt, 1e-2f);
    // These frames ask for another 1000 degrees, so only a limit can leave the view at exactly 90.
    engine.StepFrames(600, kDt);
    look = head->transform().rotation() * glm::vec3(0, 0, -1);
    EXPECT_NEAR(look.y, 1.0f, 1e-4f);  // stops straight up
    engine.input().ClearAxisOverride("Mouse Y");

    // Mouse right turns the body right.
    engine.input().SetAxisOverride("Mouse X", 0.3f);
    engine.StepFrames(30, kDt);
    glm::vec3 facing = body->transform().forward();
    // Swapping in -z makes the angle 0 for the default facing and positive to the right; 100 * 0.3
    // * 30 / 60 is 15 degrees.
    EXPECT_NEAR(glm::degrees(std::atan2(facing.x, -facing.z)), 100.0f * 0.3f * 30 * kDt, 1e-2f);
}

TEST_F(EngineTest, TouchFieldMeasuresTheDragOfThePressingPointer) {
    GameObject* field = GameObject::Create("Field");
    auto* touch = field->AddComponent<FixedTouchField>();
    Input& input = engine.input();

    // The mouse (pointer id -1) presses and moves up by 10 pixels.
    input.SetMousePosition({100, 100});
    touch->OnPointerDown({PointerEvent::Type::Down, -1, {100, 100}});
    input.SetMousePosition({103, 110});
    engine.StepFrames(1, kDt);
    // The difference from the press position: 103 - 100 and 110 - 100.
    EXPECT_EQ(touch->TouchDist, glm::vec2(3, 10));
    engine.StepFrames(1, kDt);
    // The distance is per frame, not since the press, so a resting pointer gives zero.
    EXPECT_EQ(touch->TouchDist, glm::vec2(0, 0));
    touch->OnPointerUp({PointerEvent::Type::Up, -1, {103, 110}});
    // A large move after release must not register as a drag.
    input.SetMousePosition({200, 200});
    engine.StepFrames(1, kDt);
    EXPECT_EQ(touch->TouchDist, glm::vec2(0, 0));

    // A finger: read from the touch list at the index the pointer id gives.
    input.TouchDown(0, {50, 50});
    touch->OnPointerDown({PointerEvent::Type::Down, 0, {50, 50}});
    input.TouchMove(0, {45, 58});
    engine.StepFrames(1, kDt);
    EXPECT_EQ(touch->TouchDist, glm::vec2(-5, 8));
}

TEST_F(EngineTest, YawRotatorLagsTheDragByOneFrame) {
    GameObject* field = GameObject::Create("Field");
    auto* touch = field->AddComponent<FixedTouchField>();
    GameObject* cam = GameObject::Create("Cam");
    auto* r = cam->AddComponent<rotate>();
    r->TouchField = touch;
    engine.StepFrames(1, kDt);
    touch->TouchDist = {50, 0};  // as a drag measured earlier in the frame would leave it
    touch->Pressed = false;
    field->SetActive(false);     // keep the field from resetting it
    engine.StepFrames(1, kDt);
    // A 50 pixel drag adds 5 degrees, that is 0.1 degree per pixel.
    EXPECT_NEAR(r->CameraAngleY, 5.0f, 1e-5f);
    glm::vec3 f = cam->transform().forward();
    EXPECT_NEAR(f.z, -1.0f, 1e-5f);  // not turned yet
    // The inactive field leaves TouchDist at 50, yet the heading shows just the 5 degrees gathered
    // in the frame before.
    engine.StepFrames(1, kDt);
    f = cam->transform().forward();
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, -f.z)), 5.0f, 1e-3f);
}

TEST_F(EngineTest, DoorOpensForThePlayerOnly) {
    struct Case {
        bool isOpenOutside;
        const char* expectedParameter;
    };
    const Case cases[] = {{false, "isOpen_Obj_1"}, {true, "OpenFromOutside"}};
    float x = 0.0f;
    for (const Case& c : cases) {
        GameObject* door = GameObject::Create("Door");
        door->transform().localPosition = {x, 1, -5};
        auto* anim = door->AddComponent<Animator>();
        anim->AddBool("isOpen_Obj_1");
        anim->AddBool("OpenFromOutside");
        auto* box = door->AddComponent<BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        auto* opener = door->AddComponent<MoveableObject>();
        opener->DoorAnim = anim;
        opener->isOpenOutside = c.isOpenOutside;

        GameObject* crate = GameObject::Create("Crate");
        crate->AddComponent<BoxCollider>();
        // A kinematic body in the middle of the trigger takes part in physics but lacks the Player
        // tag, so the door has to tell the two apart.
        crate->AddComponent<Rigidbody>()->isKinematic = true;
        crate->transform().localPosition = {x, 1, -5};
        engine.StepFrames(2, kDt);
        EXPECT_FALSE(anim->GetBool(c.expectedParameter));

        GameObject* player = GameObject::Create("Player");
        player->tag = "Player";
        player->transform().localPosition = {x, 0, -2};
        auto* cc = player->AddComponent<CharacterController>();
        cc->center = {0, 1, 0};
        // Sixty steps at 3 units per second carry the player from z = -2 to the door's centre at
        // -5, past the trigger's near face at -4.
        for (int i = 0; i < 60; ++i) {
            cc->Move({0, 0, -3.0f * kDt});
            engine.StepFrames(1, kDt);
        }
        EXPECT_TRUE(anim->GetBool(c.expectedParameter));
        // The bools add up as integers: exactly one of the two parameters may be set.
        EXPECT_EQ(anim->GetBool("isOpen_Obj_1") + anim->GetBool("OpenFromOutside"), 1);
        // The first player and crate stay where they are, so the next door stands 10 units aside,
        // clear of them.
        x += 10.0f;
    }
}

TEST_F(EngineTest, ProbeLogsOnlyHitsOnLayerNine) {
    GameObject* probe = GameObject::Create("Probe");
    probe->transform().localPosition = {0, 1, 0};
    auto* p = probe->AddComponent<ParticleRaycast>();
    p->Raycastobj = probe;
    GameObject* target = GameObject::Create("Target");
    target->transform().localPosition = {0, 1, -5};
    target->AddComponent<BoxCollider>()->size = {4, 2, 1};
    engine.StepFrames(1, kDt);

    struct Case {
        int layer;
        int lines;
        glm::vec4 colour;  // of the debug line, drawn for every hit
    };
    for (const Case c : {Case{9, 2, {1, 0, 0, 1}}, Case{4, 0, {1, 1, 1, 1}}}) {
        target->layer = c.layer;
        engine.StepFrames(1, kDt);
        // Captured after the frame step, so just the lines written by Raycast12 are counted.
        LogCapture cap;
        p->Raycast12();
        EXPECT_EQ(cap.CountLevel(LogLevel::Info), c.lines) << "layer " << c.layer;
        const auto& drawn = rs::DebugLines::Of(engine).lines();
        ASSERT_EQ(drawn.size(), 1u) << "layer " << c.layer;
        EXPECT_EQ(drawn[0].colour, c.colour);
        EXPECT_EQ(drawn[0].b, p->hit.point);
        // One of the two lines carries the start position: 2 / 2 = 1 on layer 9, 0 / 2 = 0 on
        // layer 4.
        EXPECT_EQ(cap.Count(LogLevel::Info, "(0.00, 1.00, 0.00)strt"), c.lines / 2);
        EXPECT_EQ(p->startSensorPos, glm::vec3(0, 1, 0));
        // Ten degrees left of straight ahead, onto the face at z = -4.5.
        EXPECT_NEAR(p->hit.point.z, -4.5f, 1e-4f);
        // About -0.79, well inside the target's half width of 2.
        EXPECT_NEAR(p->hit.point.x, -4.5f * std::tan(glm::radians(10.0f)), 1e-4f);
    }
}

}  // namespace

namespace {

TEST_F(EngineTest, SandboxPlayerWalksThroughTheDoorwayAndOpensTheDoor) {
    ASSERT_TRUE(engine.scenes().LoadNow("Sandbox"));
    GameObject* player = engine.scenes().activeScene().FindRoot("Player");
    GameObject* door = engine.scenes().activeScene().FindRoot("Door");
    ASSERT_TRUE(player && door);
    // Lets the player land, and shows that the door is still shut before anyone walks.
    engine.StepFrames(30, kDt);
    EXPECT_TRUE(player->GetComponent<CharacterController>()->isGrounded());
    EXPECT_FALSE(door->GetComponent<Animator>()->GetBool("isOpen_Obj_1"));

    engine.input().SetAxisOverride("Vertical", 1.0f);  // forward, towards the door at z = -12
    engine.StepFrames(120, kDt);
    EXPECT_TRUE(door->GetComponent<Animator>()->GetBool("isOpen_Obj_1"));
    EXPECT_GT(player->transform().position().y, 0.0f);
    EXPECT_LT(player->transform().position().z, -9.0f);
}

}  // namespace
