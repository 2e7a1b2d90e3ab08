/*
 * Moves an object along waypoint paths and checks where it is after known amounts of game time. A
 * path turns its waypoints, given as a list or as child objects, into a polyline with optional
 * rounded corners; the mover follows that line at its speed and fires an end event on open paths.
 * Tests assign a path, start the mover and then advance the engine, so expected positions follow
 * from speed times time.
 */
#include "engine_test_support.h"
#include "log_expectations_support.h"
#include "platform/paths/PathMover.h"
#include "platform/paths/WaypointPath.h"

namespace rs::testing {
namespace {

WaypointPath* MakePath(const std::string& name, std::vector<glm::vec3> points, bool closed = false) {
    auto* p = GameObject::Create(name)->AddComponent<WaypointPath>();
    p->points = std::move(points);
    p->closed = closed;
    return p;
}

class PathsTest : public EngineTest {
protected:
    // The base fixture is constructed before these members, so the engine exists when the car is
    // created; the car in turn must precede the mover added to it.
    GameObject* car = GameObject::Create("Car");
    PathMover* mover = car->AddComponent<PathMover>();
};

TEST_F(PathsTest, EndEventFiresOnceThenASecondPathRuns) {
    // The enter path from children, as scene builders lay out waypoints.
    auto* enter = GameObject::Create("Enter")->AddComponent<WaypointPath>();
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(10, 0, 0), glm::vec3(10, 0, 10)})
        GameObject::Create("WP", &enter->gameObject())->transform().localPosition = p;
    // Begins exactly where the first path ends, so the second run has no lead-in stretch.
    WaypointPath* exitPath = MakePath("Exit", {{10, 0, 10}, {0, 0, 10}, {-10, 0, 10}});

    std::vector<std::string> calls;
    // The label is chosen when the event fires, so it also shows that the finished path is still
    // assigned while listeners run.
    mover->onPathEnd.Add([&] { calls.push_back(mover->path == enter ? "enter:a" : "exit:a"); });
    mover->onPathEnd.Add([&] { calls.push_back(mover->path == enter ? "enter:b" : "exit:b"); });
    mover->speed = 10.0f;
    mover->SetPath(enter);
    mover->StartMoving();
    // The route is at most 20 m, about 2 s at this speed. The remaining seconds would expose an
    // event that fires again while the mover stands at the end.
    engine.AdvanceSeconds(5.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter:a", "enter:b"}));
    EXPECT_EQ(car->transform().position(), glm::vec3(10, 0, 10));  // exactly on the last waypoint
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(mover->currentSpeed(), 0.0f);
    // Facing along the last stretch (+z; forward is -z, so the car's back points to -z).
    EXPECT_NEAR(car->transform().forward().z, 1.0f, 0.05f);

    mover->SetPath(exitPath);
    // Reaching the end stopped the mover, so the new path needs a fresh start; the listeners stay
    // registered and fire again.
    mover->StartMoving();
    engine.AdvanceSeconds(5.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter:a", "enter:b", "exit:a", "exit:b"}));
    EXPECT_EQ(car->transform().position(), glm::vec3(-10, 0, 10));
}

TEST_F(PathsTest, MovesInGameTimeAndHoldsAtSpeedZero) {
    WaypointPath* road = MakePath("Road", {{0, 0, 0}, {0, 0, -10}});
    int ends = 0;
    mover->onPathEnd.Add([&] { ++ends; });
    mover->speed = 5.0f;
    mover->SetPath(road);
    mover->StartMoving();
    engine.AdvanceSeconds(1.0);
    EXPECT_NEAR(car->transform().position().z, -5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(mover->currentSpeed(), 5.0f);
    EXPECT_NEAR(car->transform().forward().z, -1.0f, 1e-4f);

    // Queued behind another car.
    mover->SetSpeed(0.0f);
    engine.AdvanceSeconds(1.0);
    EXPECT_NEAR(car->transform().position().z, -5.0f, 1e-3f);
    EXPECT_EQ(mover->currentSpeed(), 0.0f);
    // A paused game moves nothing.
    mover->SetSpeed(5.0f);
    engine.time().timeScale = 0.0f;
    engine.AdvanceSeconds(1.0);
    EXPECT_NEAR(car->transform().position().z, -5.0f, 1e-3f);
    engine.time().timeScale = 1.0f;
    // Five metres remain, which take 1 s at 5 m/s. 0.98 s falls just short and another 0.05 s
    // passes the end, showing that neither the hold nor the pause used up path or time.
    engine.AdvanceSeconds(0.98);
    EXPECT_EQ(ends, 0);
    engine.AdvanceSeconds(0.05);
    EXPECT_EQ(ends, 1);
}

TEST_F(PathsTest, LeadsInFromWhereTheObjectStands) {
    WaypointPath* road = MakePath("Road", {{0, 0, 0}, {0, 0, -10}});
    car->transform().localPosition = glm::vec3(0, 0, 6);  // spawned behind the path's start
    mover->speed = 6.0f;
    mover->SetPath(road);
    mover->StartMoving();
    engine.AdvanceSeconds(0.5);
    EXPECT_NEAR(car->transform().position().z, 3.0f, 1e-3f);
    // After 3 m of the 6 m lead-in, 3 m of it and the 10 m road are left, so the lead-in counts
    // towards the remaining distance.
    EXPECT_NEAR(mover->remainingDistance(), 13.0f, 1e-3f);
}

TEST_F(PathsTest, CornersAreRoundedInsideAndEndsAreExact) {
    WaypointPath* p = MakePath("Corner", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    const std::vector<glm::vec3> line = p->Polyline();
    EXPECT_EQ(line.front(), p->points.front());
    EXPECT_EQ(line.back(), p->points.back());
    // The corner is cut (no sample on it) and nothing swings outside the corner's square.
    EXPECT_EQ(std::find(line.begin(), line.end(), glm::vec3(10, 0, 0)), line.end());
    // The corner's square is x up to 10 and z from 0 upwards; a curve that overshot the bend would
    // break one of these limits.
    for (const glm::vec3& s : line) {
        EXPECT_LE(s.x, 10.0f + 1e-4f);
        EXPECT_GE(s.z, -1e-4f);
    }
    EXPECT_LT(p->Length(), 20.0f);
    EXPECT_GT(p->Length(), 19.0f);
    // The flag is changed after the length has been read, so the next call must reflect the new
    // setting and return the plain 10 + 10 m.
    p->smooth = false;
    EXPECT_FLOAT_EQ(p->Length(), 20.0f);

    // Legs shorter than two corner radii are cut at their middles, never past them.
    p->smooth = true;
    p->points = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {2, 0, 1}};
    for (const glm::vec3& s : p->Polyline()) EXPECT_TRUE(s.x >= 0 && s.x <= 2 && s.z >= 0 && s.z <= 1);
}

TEST_F(PathsTest, ClosedPathLoopsWithoutEnding) {
    WaypointPath* loop = MakePath("Loop", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    int ends = 0;
    mover->onPathEnd.Add([&] { ++ends; });
    mover->speed = 20.0f;
    mover->SetPath(loop);
    mover->StartMoving();
    // A lap is a little under 40 m with rounded corners, and 200 m are driven, so the mover
    // crosses the closing leg about five times.
    engine.AdvanceSeconds(10.0);  // several laps
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(mover->isMoving());
    const glm::vec3 p = car->transform().position();
    EXPECT_TRUE(p.x > -1.0f && p.x < 11.0f && p.z > -1.0f && p.z < 11.0f);
}

TEST_F(PathsTest, NoPathWarnsAndAFailingListenerDoesNotStopTheOthers) {
    rs::testing::ExpectLogLine("no path to follow");
    rs::testing::ExpectLogLine("Ref<PathMover> is empty: its target was destroyed or never set; the call is skipped");
    {
        // The capture is limited to this block, so it counts the warning from this one start and
        // nothing logged later.
        LogCapture cap;
        mover->StartMoving();
        EXPECT_EQ(cap.CountContaining(LogLevel::Warning, "no path to follow"), 1);
        EXPECT_FALSE(mover->isMoving());
    }
    Ref<PathMover> gone;  // empty: a call through it throws and is skipped
    int reached = 0;
    // The failing listener is registered first; if its exception escaped, the second one would not
    // be reached.
    mover->onPathEnd.Add([&] { gone->Stop(); });
    mover->onPathEnd.Add([&] { ++reached; });
    mover->SetPath(MakePath("Short", {{0, 0, 0}, {0, 0, -1}}));
    mover->StartMoving();
    engine.AdvanceSeconds(1.0);
    EXPECT_EQ(reached, 1);
}

}  // namespace
}  // namespace rs::testing
