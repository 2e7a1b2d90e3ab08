// The on-screen stick's own rules (shaping, snapping, ownership of the finger, the movement
// axes as a second source) and the pointer areas that route fingers to it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine_test_support.h"
#include "log_expectations_support.h"
#include "platform/input/FixedJoystick.h"
#include "platform/input/PointerArea.h"

namespace rs::testing {
namespace {
constexpr double kDt = 1.0 / 60.0;

class JoystickTest : public EngineTest {
protected:
    FixedJoystick* stick = GameObject::Create("Stick")->AddComponent<FixedJoystick>();

    // A press at the base's centre dragged by `radii` base radii.
    void Drag(glm::vec2 radii, int pointer = 0) {
        const glm::vec2 c = stick->BaseCenter();
        stick->OnPointerDown({PointerEvent::Type::Down, pointer, c});
        stick->OnDrag({PointerEvent::Type::Move, pointer, c + radii * stick->BaseRadius()});
    }
};

TEST_F(JoystickTest, ShapesTheDragByDeadZoneAxesSnappingAndTheRim) {
    struct Case {
        const char* name;
        float deadZone;
        AxisOptions axes;
        bool snapX, snapY;
        glm::vec2 drag;    // base radii from the centre
        glm::vec2 values;  // Horizontal(), Vertical()
    };
    const Case cases[] = {
        {"inside the rim, as dragged", 0, AxisOptions::Both, false, false, {0.5f, 0.25f}, {0.5f, 0.25f}},
        {"past the rim, onto the unit circle", 0, AxisOptions::Both, false, false, {3, 4}, {0.6f, 0.8f}},
        {"inside the dead zone", 0.2f, AxisOptions::Both, false, false, {0.1f, 0.1f}, {0, 0}},
        {"past the dead zone, not rescaled", 0.2f, AxisOptions::Both, false, false, {0.3f, 0}, {0.3f, 0}},
        {"horizontal only", 0, AxisOptions::Horizontal, false, false, {0.5f, 0.5f}, {0.5f, 0}},
        {"vertical only, its dead zone after the axis is dropped", 0.3f, AxisOptions::Vertical, false, false,
         {0.9f, 0.2f}, {0, 0}},
        {"snapped, nearly straight ahead", 0, AxisOptions::Both, true, true, {0.3f, 0.9f}, {0, 1}},
        {"snapped, on the diagonal", 0, AxisOptions::Both, true, true, {-0.5f, 0.5f}, {-1, 1}},
        {"snapped, nearly straight right", 0, AxisOptions::Both, true, true, {0.9f, -0.2f}, {1, 0}},
        {"snapped on one axis only", 0, AxisOptions::Both, false, true, {0.6f, -0.3f}, {0.6f, -1}},
        {"snapped single axis reads its sign", 0, AxisOptions::Horizontal, true, false, {-0.2f, 0.9f}, {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stick->deadZone = c.deadZone;
        stick->axisOptions = c.axes;
        stick->snapX = c.snapX;
        stick->snapY = c.snapY;
        Drag(c.drag);
        EXPECT_NEAR(stick->Horizontal(), c.values.x, 1e-5f);
        EXPECT_NEAR(stick->Vertical(), c.values.y, 1e-5f);
        // The handle shows the shaped input before snapping.
        EXPECT_NEAR(glm::distance(stick->handleAnchoredPosition(), stick->storedInput() * stick->BaseRadius()), 0, 1e-3f);
        stick->OnPointerUp({PointerEvent::Type::Up, 0, {}});
    }
}

TEST_F(JoystickTest, HandleTravelsTheHandleRangeAndFollowsTheScreen) {
    engine.input().screenSize = {2000, 1000};
    stick->handleRange = 0.5f;
    EXPECT_EQ(stick->BaseCenter(), glm::vec2(320, 260));
    EXPECT_FLOAT_EQ(stick->BaseRadius(), 120.0f);
    Drag({0, -2});
    EXPECT_FLOAT_EQ(stick->Vertical(), -1.0f);
    EXPECT_NEAR(stick->handleAnchoredPosition().y, -60.0f, 1e-4f);

    // A screen of no size (a minimised window) falls back rather than dividing by zero.
    engine.input().screenSize = {0, 0};
    stick->OnDrag({PointerEvent::Type::Move, 0, {10, 10}});
    EXPECT_TRUE(std::isfinite(stick->Horizontal()) && std::isfinite(stick->Vertical()));
}

TEST_F(JoystickTest, OneFingerOwnsTheStickUntilItLifts) {
    rs::testing::ExpectLogLine("pointer position is not a number; ignored");
    Drag({0, 1}, 3);
    // Another finger neither takes it nor moves it, nor releases it.
    Drag({1, 0}, 4);
    stick->OnPointerUp({PointerEvent::Type::Up, 4, {}});
    EXPECT_EQ(stick->pointerId(), 3);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1.0f);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.0f);

    // Reset centres it but keeps the finger: its next drag counts again.
    stick->Reset();
    EXPECT_EQ(stick->storedInput(), glm::vec2(0));
    EXPECT_EQ(stick->handleAnchoredPosition(), glm::vec2(0));
    EXPECT_TRUE(stick->held());
    stick->OnDrag({PointerEvent::Type::Move, 3, stick->BaseCenter() + glm::vec2(0, -stick->BaseRadius())});
    EXPECT_FLOAT_EQ(stick->Vertical(), -1.0f);

    stick->OnPointerUp({PointerEvent::Type::Up, 3, {}});
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->Direction(), glm::vec2(0));

    // A position that is not a number leaves the input as it was, with a warning.
    Drag({0.5f, 0}, 5);
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    stick->OnDrag({PointerEvent::Type::Move, 5, {nan, 3}});
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "not a number"), 1);
}

TEST_F(JoystickTest, MovementAxesDriveItWhileNoFingerHoldsIt) {
    Input& in = engine.input();
    in.SetKey("w", true);
    in.SetKey("a", true);
    engine.StepFrames(1, kDt);
    const float d = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(stick->Horizontal(), -d, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), d, 1e-5f);
    // The handle shows it.
    EXPECT_NEAR(stick->handleAnchoredPosition().x, -d * stick->BaseRadius(), 1e-3f);

    // The same shaping: snapping and the dead zone apply to keys, sticks and the protocol alike.
    stick->snapX = stick->snapY = true;
    EXPECT_EQ(stick->Direction(), glm::vec2(-1, 1));
    stick->snapX = stick->snapY = false;
    stick->deadZone = 0.25f;
    in.ReleaseAll();
    in.SetGamepadStick(0, {0.2f, 0.1f});
    EXPECT_EQ(stick->Direction(), glm::vec2(0));
    in.SetAxisOverride("Vertical", -0.5f);
    EXPECT_FLOAT_EQ(stick->Vertical(), -0.5f);

    // A finger on it wins over the axes.
    Drag({0.5f, 0});
    EXPECT_NEAR(glm::distance(stick->Direction(), glm::vec2(0.5f, 0)), 0.0f, 1e-5f);

    // Disabled: only the stored input, which disabling cleared, whatever the axes say.
    stick->SetEnabled(false);
    EXPECT_EQ(stick->Direction(), glm::vec2(0));
    EXPECT_FALSE(stick->held());
    stick->SetEnabled(true);
    EXPECT_FLOAT_EQ(stick->Vertical(), -0.5f);
    stick->followDeviceAxes = false;
    EXPECT_EQ(stick->Direction(), glm::vec2(0));
}

// Areas note what they were told in the fixture's journal, which outlives the engine's
// teardown (areas still let go of their pointers then): "Front down 0", "Front up 0".
class PointerAreaTest : public EngineTest {
protected:
    PointerArea* MakeArea(const std::string& name, glm::vec2 lo, glm::vec2 hi, int order) {
        auto* a = GameObject::Create(name)->AddComponent<PointerArea>();
        a->anchorMin = lo;
        a->anchorMax = hi;
        a->order = order;
        std::vector<std::string>* out = &journal;
        auto note = [out, name](const char* what) {
            return [out, name, what](const PointerEvent& e) { out->push_back(name + " " + what + " " + std::to_string(e.pointerId)); };
        };
        a->onDown = note("down");
        a->onDrag = note("drag");
        a->onUp = note("up");
        return a;
    }
    std::vector<std::string> Told(const std::string& name) const {
        std::vector<std::string> out;
        for (const std::string& line : journal)
            if (line.rfind(name + " ", 0) == 0) out.push_back(line.substr(name.size() + 1));
        return out;
    }
};

TEST_F(PointerAreaTest, TheTopmostAreaTakesThePressAndKeepsThePointerWhereverItGoes) {
    engine.input().screenSize = {1000, 1000};
    PointerArea* backArea = MakeArea("Back", {0, 0}, {1, 1}, 0);
    PointerArea* frontArea = MakeArea("Front", {0, 0}, {0.5f, 0.5f}, 1);
    MakeArea("Later", {0.8f, 0.8f}, {1, 1}, 0);  // same order as Back, later in the hierarchy
    Input& in = engine.input();

    in.TouchDown(0, {100, 100});  // under Front and Back
    in.TouchDown(1, {900, 900});  // under Later and Back
    in.TouchDown(2, {700, 200});  // under Back only
    engine.StepFrames(1, kDt);
    EXPECT_EQ(Told("Front"), std::vector<std::string>{"down 0"});
    EXPECT_EQ(Told("Later"), std::vector<std::string>{"down 1"});
    EXPECT_EQ(Told("Back"), std::vector<std::string>{"down 2"});

    // Finger 0 leaves Front's rectangle and lifts over Back: still Front's.
    in.TouchMove(0, {800, 300});
    in.TouchUp(0, {800, 300});
    engine.StepFrames(1, kDt);
    EXPECT_EQ(Told("Front"), (std::vector<std::string>{"down 0", "drag 0", "up 0"}));
    EXPECT_EQ(Told("Back"), std::vector<std::string>{"down 2"});
    EXPECT_FALSE(frontArea->Holds(0));
    EXPECT_TRUE(backArea->Holds(2));

    // A disabled area takes nothing; the one beneath gets the press.
    frontArea->SetEnabled(false);
    in.TouchDown(3, {100, 100});
    engine.StepFrames(1, kDt);
    EXPECT_EQ(Told("Back").back(), "down 3");
}

TEST_F(PointerAreaTest, PointersLostWithoutAnEventAreReleased) {
    PointerArea* area = MakeArea("Area", {0, 0}, {1, 1}, 0);
    Input& in = engine.input();
    in.TouchDown(0, {100, 100});
    in.SetMouseButton(0, true);
    in.AddPointerEvent({PointerEvent::Type::Down, -1, {300, 300}});
    engine.StepFrames(1, kDt);
    ASSERT_TRUE(area->Holds(0) && area->Holds(-1));

    in.ReleaseAll();  // the window lost focus: the touch is cancelled, the button let go
    engine.StepFrames(1, kDt);
    EXPECT_FALSE(area->Holds(0));
    EXPECT_FALSE(area->Holds(-1));
    EXPECT_EQ(Told("Area"), (std::vector<std::string>{"down 0", "down -1", "up 0", "up -1"}));

    // Hiding an area lets go of what it held.
    in.TouchDown(1, {100, 100});
    engine.StepFrames(1, kDt);
    area->gameObject().SetActive(false);
    EXPECT_EQ(Told("Area").back(), "up 1");
    EXPECT_FALSE(area->Holds(1));
}

}  // namespace
}  // namespace rs::testing
