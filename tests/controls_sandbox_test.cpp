// The player controls end to end, in the sandbox scene: input goes in where the platform
// writes it (touches, mouse, keys, gamepad, the protocol's overrides) and the walkers, doors,
// movers and agents are read back from the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "controls/CarControl.h"
#include "controls/FixedTouchField.h"
#include "controls/Movement.h"
#include "controls/characterController.h"
#include "engine_test_support.h"
#include "platform/anim/Animator.h"
#include "platform/input/FixedJoystick.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/paths/PathMover.h"
#include "platform/paths/WaypointPath.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicles/CarDriver.h"
#include "scenes/SandboxPatrol.h"

namespace {

using rs::testing::EngineTest;
constexpr double kDt = 1.0 / 60.0;
const glm::vec3 kOpenRun{0, 0.05f, 17};  // the south side: clear ground in every direction

// Counts the bodies entering a trigger, by object name.
class EntryCounter : public Component {
public:
    std::map<std::string, int> entries;
    void OnTriggerEnter(Collider& other) override { ++entries[other.gameObject().name]; }
};

float PitchUpDegrees(const Transform& t) {
    const glm::vec3 look = t.localRotation * glm::vec3(0, 0, -1);
    return glm::degrees(std::asin(look.y));
}

float HingeDegrees(const Transform& t) {
    const glm::vec3 side = t.localRotation * glm::vec3(1, 0, 0);
    return glm::degrees(std::atan2(-side.z, side.x));
}

float YawRightDegrees(const Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, -f.z));
}

class SandboxTest : public EngineTest {
protected:
    void SetUp() override { Load(); }

    void Load() {
        ASSERT_TRUE(engine.scenes().LoadNow("Sandbox"));
        Scene& scene = engine.scenes().activeScene();
        player = scene.FindRoot("Player");
        controls = scene.FindRoot("PlayerControls");
        ASSERT_TRUE(player && controls);
        walker = player->GetComponent<characterController>();
        cc = player->GetComponent<CharacterController>();
        camera = &player->FindChild("playerCamera")->transform();
        joystick = controls->FindChild("fixedJoystick")->GetComponent<FixedJoystick>();
        field = controls->FindChild("fixedTouch")->GetComponent<FixedTouchField>();
        ASSERT_TRUE(walker && cc && joystick && field);
        engine.StepFrames(30, kDt);
    }

    GameObject* Root(const char* name) { return engine.scenes().activeScene().FindRoot(name); }

    // Teleports the player and lets it settle on the ground.
    void PlaceWalker(glm::vec3 at) {
        player->transform().SetPosition(at);
        engine.StepFrames(10, kDt);
        ASSERT_TRUE(cc->isGrounded());
    }

    // A finger on the stick's centre, dragged by `deflection` base radii.
    void HoldStick(int finger, glm::vec2 deflection) {
        const glm::vec2 centre = joystick->BaseCenter();
        engine.input().TouchDown(finger, centre);
        engine.input().TouchMove(finger, centre + deflection * joystick->BaseRadius());
    }

    glm::vec3 Position() const { return player->transform().position(); }

    // Horizontal velocity over one second of steady walking.
    glm::vec3 MeasureVelocity() {
        engine.StepFrames(10, kDt);
        const glm::vec3 start = Position();
        engine.StepFrames(60, kDt);
        return Position() - start;
    }

    GameObject* player = nullptr;
    GameObject* controls = nullptr;
    characterController* walker = nullptr;
    CharacterController* cc = nullptr;
    Transform* camera = nullptr;
    FixedJoystick* joystick = nullptr;
    FixedTouchField* field = nullptr;
};

TEST_F(SandboxTest, EveryMovementDeviceWalksThePlayerAtTheWalkingOrRunningSpeed) {
    struct Case {
        const char* name;
        std::function<void()> press;
        glm::vec3 velocity;  // the player faces -Z: forward is -Z, right is +X
        glm::vec3 start = kOpenRun;
    };
    const float diagonal = 7.5f / std::sqrt(2.0f);
    const std::vector<Case> cases = {
        {"finger pushes the stick fully forward", [this] { HoldStick(0, {0, 2}); }, {0, 0, -7.5f}},
        {"finger forward with left shift held",
         [this] {
             HoldStick(0, {0, 2});
             engine.input().SetKey("left shift", true);
         },
         {0, 0, -11.5f}},
        {"finger at half deflection to the right", [this] { HoldStick(0, {0.5f, 0}); }, {3.75f, 0, 0}},
        {"a free mouse drags the stick back",
         [this] {
             walker->captureMouse = false;
             Input& in = engine.input();
             const glm::vec2 c = joystick->BaseCenter();
             in.SetMouseButton(0, true);
             in.AddPointerEvent({PointerEvent::Type::Down, -1, c});
             // Mouse motion while the cursor is free must not turn the view.
             in.AddMouseDelta({0, -3 * joystick->BaseRadius()});
             in.AddPointerEvent({PointerEvent::Type::Move, -1, c - glm::vec2(0, 3 * joystick->BaseRadius())});
         },
         {0, 0, 7.5f},
         {0, 0.05f, 0}},
        {"protocol's Vertical axis", [this] { engine.input().SetAxisOverride("Vertical", 1.0f); }, {0, 0, -7.5f}},
        {"w and d keys: a diagonal, no faster than straight",
         [this] {
             engine.input().SetKey("w", true);
             engine.input().SetKey("d", true);
         },
         {diagonal, 0, -diagonal}},
        {"gamepad's left stick to the left with left shift",
         [this] {
             engine.input().SetGamepadStick(0, {-1, 0});
             engine.input().SetKey("left shift", true);
         },
         {-11.5f, 0, 0}},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) Load();
        first = false;
        PlaceWalker(c.start);
        c.press();
        const glm::vec3 v = MeasureVelocity();
        EXPECT_NEAR(v.x, c.velocity.x, 0.02f);
        EXPECT_NEAR(v.z, c.velocity.z, 0.02f);
        EXPECT_NEAR(v.y, 0.0f, 1e-3f);
        EXPECT_NEAR(YawRightDegrees(player->transform()), 0.0f, 1e-3f);
        EXPECT_NEAR(PitchUpDegrees(*camera), 0.0f, 1e-3f);
        engine.input().ReleaseAll();
        engine.input().ClearAxisOverride("Vertical");
        engine.StepFrames(1, kDt);
    }
}

TEST_F(SandboxTest, DragsTiltTheCameraTwoDegreesAPixelWithinFortyFiveAndTurnTheBody) {
    struct Case {
        const char* name;
        std::function<void(glm::vec2)> drag;  // a drag by so many pixels, as one motion
    };
    // One finger on the field, or a second one while the first walks the stick: the field
    // reads the touch at the index its pointer id gives.
    auto finger = [this](int id) {
        return [this, id](glm::vec2 d) {
            Input& in = engine.input();
            const glm::vec2 at{900, 400};
            in.TouchDown(id, at);
            engine.StepFrames(1, kDt);
            in.TouchMove(id, at + d);
            engine.StepFrames(2, kDt);
            in.TouchUp(id, at + d);
            engine.StepFrames(1, kDt);
        };
    };
    const std::vector<Case> cases = {
        {"a finger on the field", finger(0)},
        {"a second finger while the first holds the stick",
         [this, finger](glm::vec2 d) {
             if (!joystick->held()) {
                 HoldStick(0, {0, 0.1f});
                 engine.StepFrames(1, kDt);
             }
             finger(1)(d);
         }},
        // A free mouse (the cursor not captured) drags like a finger, at the same rate.
        {"a free mouse dragging over the field",
         [this](glm::vec2 d) {
             walker->captureMouse = false;
             Input& in = engine.input();
             const glm::vec2 at{900, 400};
             in.SetMousePosition(at);
             in.SetMouseButton(0, true);
             in.AddPointerEvent({PointerEvent::Type::Down, -1, at});
             engine.StepFrames(1, kDt);
             in.SetMousePosition(at + d);
             in.AddMouseDelta(d);
             in.AddPointerEvent({PointerEvent::Type::Move, -1, at + d});
             engine.StepFrames(2, kDt);
             in.SetMouseButton(0, false);
             in.AddPointerEvent({PointerEvent::Type::Up, -1, at + d});
             engine.StepFrames(1, kDt);
         }},
        {"the protocol's look",
         [this](glm::vec2 d) {
             engine.input().AddLook(d);
             engine.StepFrames(3, kDt);
         }},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) Load();
        first = false;
        const float yaw0 = YawRightDegrees(player->transform());
        c.drag({0, 10});  // upward: the view turns up 20 degrees
        EXPECT_NEAR(PitchUpDegrees(*camera), 20.0f, 1e-3f);
        c.drag({0, 100});
        EXPECT_NEAR(PitchUpDegrees(*camera), 45.0f, 1e-3f);
        c.drag({0, -300});
        EXPECT_NEAR(PitchUpDegrees(*camera), -45.0f, 1e-3f);
        c.drag({10, 0});  // right: the body turns right, the tilt stays
        EXPECT_NEAR(YawRightDegrees(player->transform()) - yaw0, 20.0f, 1e-2f);
        EXPECT_NEAR(PitchUpDegrees(*camera), -45.0f, 1e-3f);
        engine.input().ReleaseAll();
    }
}

// With the UI running (as in a window, or once the protocol has clicked something), the stick
// is where its base is laid out, its knob shows the push, and UI drawn over the controls keeps
// the presses that land on it.
TEST_F(SandboxTest, UiOverTheControlsKeepsItsPressesAndTheStickFollowsItsLayout) {
    UiSystem::Of(engine);
    engine.StepFrames(1, kDt);
    // 720 of the reference 1080 lines: two thirds of a pixel per canvas unit.
    EXPECT_NEAR(glm::distance(joystick->BaseCenter(), glm::vec2(200, 280.0f * 2 / 3)), 0.0f, 1e-3f);
    EXPECT_NEAR(joystick->BaseRadius(), 100.0f, 1e-3f);
    PlaceWalker(kOpenRun);
    HoldStick(0, {0, 2});
    engine.StepFrames(1, kDt);
    const RectTransform& knob = *joystick->handle;
    EXPECT_NEAR(glm::distance(knob.anchoredPosition, glm::vec2(0, 150)), 0.0f, 1e-3f);
    EXPECT_NEAR(MeasureVelocity().z, -7.5f, 0.02f);
    engine.input().TouchUp(0, {});
    engine.StepFrames(1, kDt);
    EXPECT_EQ(knob.anchoredPosition, glm::vec2(0));

    // A dialog over the right half of the screen, on its own canvas above the controls.
    GameObject* dialog = GameObject::Create("Dialog");
    dialog->AddComponent<Canvas>()->sortingOrder = 5;
    dialog->AddComponent<RectTransform>()->Stretch();
    GameObject* panel = GameObject::Create("Panel", dialog);
    auto* rect = panel->AddComponent<RectTransform>();
    rect->anchorMin = {0.5f, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = glm::vec2(0);
    panel->AddComponent<Image>();
    engine.StepFrames(1, kDt);
    struct Case {
        glm::vec2 at;
        bool fieldPressed;
    };
    for (const Case c : {Case{{1000, 400}, false}, Case{{400, 600}, true}}) {
        SCOPED_TRACE(c.at.x);
        engine.input().TouchDown(0, c.at);
        engine.StepFrames(1, kDt);
        EXPECT_EQ(field->Pressed, c.fieldPressed);
        engine.input().TouchUp(0, c.at);
        engine.StepFrames(1, kDt);
    }
    // Covering the stick too, it keeps the stick's presses: the walker stands.
    rect->anchorMin = {0, 0};
    engine.StepFrames(1, kDt);
    HoldStick(0, {0, 2});
    engine.StepFrames(1, kDt);
    EXPECT_FALSE(joystick->held());
    EXPECT_NEAR(glm::length(MeasureVelocity()), 0.0f, 1e-4f);
}

TEST_F(SandboxTest, LiftingTheFingerEndsTheDragInTheNextFrame) {
    Input& in = engine.input();
    in.TouchDown(0, {900, 400});
    engine.StepFrames(1, kDt);
    in.TouchMove(0, {930, 420});
    engine.StepFrames(1, kDt);
    EXPECT_EQ(field->TouchDist, glm::vec2(30, 20));
    in.TouchUp(0, {960, 440});
    engine.StepFrames(1, kDt);
    EXPECT_EQ(field->TouchDist, glm::vec2(0, 0));
    EXPECT_FALSE(field->Pressed);
}

TEST_F(SandboxTest, WalkingOffTheLedgeFallsAtTwentyAndLandingKeepsTheWalk) {
    // On the ledge, 2 m from its west edge and facing it, with open ground beyond.
    player->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    PlaceWalker({12, 2.05f, 7});
    engine.input().SetAxisOverride("Vertical", 1.0f);
    std::vector<float> heights;
    std::vector<bool> airborne;
    for (int i = 0; i < 60; ++i) {
        engine.StepFrames(1, kDt);
        heights.push_back(Position().y);
        airborne.push_back(!cc->isGrounded());
    }
    int samples = 0;
    for (std::size_t i = 2; i < heights.size(); ++i) {
        if (!airborne[i - 2] || !airborne[i - 1] || !airborne[i]) continue;
        const float secondDifference = heights[i] - 2 * heights[i - 1] + heights[i - 2];
        EXPECT_NEAR(secondDifference, -20.0f * kDt * kDt, 1e-4f) << "frame " << i;
        ++samples;
    }
    EXPECT_GE(samples, 10);
    ASSERT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Position().y, cc->skinWidth, 5e-3f);
    // Still pressing into the ground with the speed of the fall, it walks on as before.
    const glm::vec3 v = MeasureVelocity();
    EXPECT_NEAR(v.x, -7.5f, 0.02f);
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
}

TEST_F(SandboxTest, DisablingTheHeldStickStopsTheWalkerWhateverElseIsPressed) {
    struct Case {
        const char* name;
        std::function<void(bool)> show;
    };
    const std::vector<Case> cases = {
        {"the stick component disabled", [this](bool on) { joystick->SetEnabled(on); }},
        {"the player controls hidden", [this](bool on) { controls->SetActive(on); }},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) Load();
        first = false;
        PlaceWalker(kOpenRun);
        HoldStick(0, {0, 1});
        engine.StepFrames(5, kDt);
        ASSERT_TRUE(joystick->held());
        ASSERT_LT(Position().z, kOpenRun.z - 0.3f);

        c.show(false);
        EXPECT_EQ(joystick->storedInput(), glm::vec2(0));
        EXPECT_EQ(joystick->handleAnchoredPosition(), glm::vec2(0));
        EXPECT_FALSE(joystick->held());
        engine.input().SetKey("w", true);  // keys drive a shown stick only
        engine.StepFrames(1, kDt);
        const glm::vec3 stopped = Position();
        engine.StepFrames(30, kDt);
        EXPECT_NEAR(glm::distance(Position(), stopped), 0.0f, 1e-4f);

        // Shown again, the still-pressed finger has to press anew; the key walks it meanwhile.
        c.show(true);
        engine.input().TouchMove(0, joystick->BaseCenter() - glm::vec2(0, joystick->BaseRadius()));
        const glm::vec3 v = MeasureVelocity();
        EXPECT_NEAR(v.z, -7.5f, 0.02f);
        EXPECT_FALSE(joystick->held());
        engine.input().ReleaseAll();
    }
}

TEST_F(SandboxTest, TheDoorOpensForThePlayerOnceAndNotForOtherBodies) {
    GameObject* door = Root("Door");
    auto* anim = door->GetComponent<Animator>();
    auto* counter = door->AddComponent<EntryCounter>();
    ASSERT_TRUE(door->FindChild("DoorHinge"));
    const Transform& hinge = door->FindChild("DoorHinge")->transform();

    // A passer-by walks through the doorway: the trigger sees it, the door stays shut.
    GameObject* passerby = Root("PasserbyA");
    passerby->GetComponent<SandboxPatrol>()->SetEnabled(false);
    auto* agent = passerby->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->Warp({0, 0, -6}));
    ASSERT_TRUE(agent->SetDestination({0, 0, -17}));
    for (int i = 0; i < 600 && passerby->transform().position().z > -14.0f; ++i) engine.StepFrames(1, kDt);
    ASSERT_LT(passerby->transform().position().z, -14.0f);
    EXPECT_EQ(counter->entries["PasserbyA"], 1);
    EXPECT_FALSE(anim->GetBool("isOpen_Obj_1"));
    EXPECT_FALSE(anim->GetBool("OpenFromOutside"));

    // The player walks in twice; the door opens the first time and stays open.
    Input& in = engine.input();
    auto walkUntil = [&](float value, const std::function<bool()>& done) {
        in.SetAxisOverride("Vertical", value);
        for (int i = 0; i < 300 && !done(); ++i) engine.StepFrames(1, kDt);
        in.ClearAxisOverride("Vertical");
        ASSERT_TRUE(done());
    };
    walkUntil(1.0f, [&] { return Position().z < -10.0f; });
    EXPECT_TRUE(anim->GetBool("isOpen_Obj_1"));
    engine.StepFrames(60, kDt);
    EXPECT_NEAR(HingeDegrees(hinge), 100.0f, 0.5f);
    walkUntil(-1.0f, [&] { return Position().z > -6.0f; });
    walkUntil(1.0f, [&] { return Position().z < -10.0f; });
    engine.StepFrames(60, kDt);
    EXPECT_EQ(counter->entries["Player"], 2);
    EXPECT_TRUE(anim->GetBool("isOpen_Obj_1"));
    EXPECT_FALSE(anim->GetBool("OpenFromOutside"));
    EXPECT_NEAR(HingeDegrees(hinge), 100.0f, 0.5f);
}

TEST_F(SandboxTest, KeyboardWalkerJumpsAtTheSquareRootOfOneHundredTwenty) {
    GameObject* keyboard = Root("KeyboardPlayer");
    ASSERT_TRUE(keyboard && !keyboard->activeSelf());
    player->SetActive(false);
    keyboard->SetActive(true);
    engine.StepFrames(30, kDt);
    EXPECT_TRUE(engine.input().cursorLocked);  // mouse look took the cursor
    const float y0 = keyboard->transform().position().y;
    engine.input().SetKey("space", true);
    engine.StepFrames(1, kDt);
    // One frame: the jump speed, less one frame of gravity, for one frame.
    const float rise = keyboard->transform().position().y - y0;
    EXPECT_NEAR(rise / kDt + 20.0f * kDt, std::sqrt(120.0f), 0.05f);
    EXPECT_NEAR(std::sqrt(120.0f), 10.95f, 0.01f);
}

TEST_F(SandboxTest, TheLoopBoxGoesRoundItsClosedPathWithItsCollider) {
    GameObject* box = Root("LoopBox");
    auto* path = Root("LoopPath")->GetComponent<WaypointPath>();
    auto* mover = box->GetComponent<PathMover>();
    ASSERT_TRUE(mover->isMoving());
    const float lap = path->Length() / mover->speed;
    const int lapFrames = static_cast<int>(std::lround(lap / kDt));

    engine.StepFrames(120, kDt);  // well past the lead-in to the loop
    const glm::vec3 start = box->transform().position();
    std::vector<float> nearest(path->points.size(), 1e9f);
    for (int i = 0; i < lapFrames; ++i) {
        engine.StepFrames(1, kDt);
        const glm::vec3 p = box->transform().position();
        EXPECT_NEAR(p.y, 0.5f, 1e-4f);
        for (std::size_t k = 0; k < nearest.size(); ++k) nearest[k] = std::min(nearest[k], glm::distance(p, path->points[k]));
    }
    for (std::size_t k = 0; k < nearest.size(); ++k) EXPECT_LT(nearest[k], 1.0f) << "corner " << k;
    EXPECT_LT(glm::distance(box->transform().position(), start), 0.1f);
    EXPECT_TRUE(mover->isMoving());

    // The kinematic collider rides along: a ray from above meets the box where it is now.
    const glm::vec3 at = box->transform().position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + glm::vec3(0, 5, 0), {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.gameObject.get(), box);
    EXPECT_NEAR(hit.point.y, at.y + 0.5f, 1e-3f);
}

TEST_F(SandboxTest, PassersByReachTheirSpotsInTurn) {
    struct Walk {
        SandboxPatrol* patrol;
        std::vector<glm::vec3> reached;  // where it stood at each arrival
    };
    std::vector<Walk> walks;
    for (const char* name : {"PasserbyA", "PasserbyB"}) {
        auto* patrol = Root(name)->GetComponent<SandboxPatrol>();
        ASSERT_TRUE(patrol && patrol->spots.size() == 2 && patrol->currentSpot() == 0);
        walks.push_back({patrol, {}});
    }
    // There and back: each crosses the other's way twice.
    for (int i = 0; i < 60 * 40; ++i) {
        engine.StepFrames(1, kDt);
        bool done = true;
        for (Walk& w : walks) {
            if (w.patrol->arrivals() > static_cast<int>(w.reached.size()))
                w.reached.push_back(w.patrol->transform().position());
            done = done && w.reached.size() >= 2;
        }
        if (done) break;
    }
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.patrol->gameObject().name);
        ASSERT_EQ(w.reached.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k) EXPECT_LT(glm::distance(w.reached[k], w.patrol->spots[k]), 0.15f) << "spot " << k;
    }
}

TEST_F(SandboxTest, TheCarDrivesFromTheMovementAxes) {
    GameObject* car = Root("Car");
    ASSERT_TRUE(car && !car->activeSelf());
    player->SetActive(false);
    car->SetActive(true);
    auto* driver = car->GetComponent<CarDriver>();
    const glm::vec3 start = car->transform().position();
    engine.input().SetAxisOverride("Vertical", 1.0f);
    engine.AdvanceSeconds(2.0, kDt);
    // Facing south: full throttle for 2 s is 10 m/s and about 10 m.
    EXPECT_NEAR(driver->currentSpeed(), 10.0f, 0.15f);
    EXPECT_NEAR(car->transform().position().z - start.z, 10.0f, 0.3f);
    EXPECT_NEAR(car->transform().position().x, start.x, 1e-3f);

    // Stick back: brakes to a stop, then reverses.
    engine.input().SetAxisOverride("Vertical", -1.0f);
    engine.AdvanceSeconds(1.5, kDt);
    EXPECT_LT(driver->currentSpeed(), 0.0f);

    // Right while rolling forward turns the car to its right (west, when facing south).
    engine.input().SetAxisOverride("Vertical", 0.5f);
    engine.input().SetAxisOverride("Horizontal", 1.0f);
    engine.AdvanceSeconds(2.5, kDt);
    EXPECT_LT(car->transform().forward().x, -0.05f);
}

}  // namespace
