/*
 * Drives agents over a walled test floor and checks that a crowd plans, walks, keeps agents apart
 * and stops. The fixture builds one navmesh and hands it to a crowd. A test then adds agents,
 * gives them destinations and advances time in small frames, reading positions, paths and
 * distances back between updates. A destination set between frames is planned during the next
 * update, so path checks depend on how many updates have run. Distances are in metres and times in
 * seconds.
 */
#include <gtest/gtest.h>

#include <functional>

#include "log_expectations_support.h"
#include "nav_floor_support.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshBuilder.h"

namespace rs {
namespace {

// The step is short so that a check made after an update sees the closest approach of two agents,
// not just where they end up.
constexpr float kFrame = 1.0f / 60.0f;

// Members initialise in declaration order, so the mesh must stay above the crowd that is
// constructed from it.
class NavCrowdTest : public ::testing::Test {
protected:
    std::shared_ptr<NavMesh> mesh = NavMeshBuilder::Build(test::FloorWithWall());
    NavCrowd crowd{mesh};

    // Runs frames until `done` holds or `seconds` pass; calls `each` after every frame.
    bool RunUntil(float seconds, const std::function<bool()>& done, const std::function<void()>& each = {}) {
        // The update comes first, so the condition is tested on fresh state and an agent that has
        // just been given a destination gets at least one planning step. A false result means the
        // time ran out; with a condition that is never true, this simply lets the given time pass.
        for (float t = 0.0f; t < seconds; t += kFrame) {
            crowd.Update(kFrame);
            if (each) each();
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(NavCrowdTest, WalksAroundTheWallAndArrives) {
    const int a = crowd.AddAgent(glm::vec3(-3, 0, 0));
    ASSERT_NE(a, NavCrowd::kInvalidAgent);
    const glm::vec3 goal(3, 0, 0);
    ASSERT_TRUE(crowd.SetDestination(a, goal));
    // Not planned yet: no path, and the distance is the straight line.
    EXPECT_TRUE(crowd.PathPending(a));
    EXPECT_FALSE(crowd.HasPath(a));
    EXPECT_NEAR(crowd.RemainingDistance(a), 6.0f, 0.05f);

    crowd.Update(kFrame);
    ASSERT_TRUE(crowd.HasPath(a));
    // Even a route touching the wall's corners would measure 2 × hypot(2.5, 3) + 1 ≈ 8.8 m, so a
    // result above 8 rules out the 6 m line through the wall.
    EXPECT_GT(crowd.RemainingDistance(a), 8.0f);  // around the wall's end, not through it

    bool enteredWall = false;
    // The 0.2 m margin widens the forbidden box to |x| < 0.7 and |z| < 3.2, half the agent radius,
    // which catches a body sinking into the wall before its centre does.
    ASSERT_TRUE(RunUntil(20.0f, [&] { return crowd.Arrived(a); },
                         [&] { enteredWall |= test::InsideWall(crowd.Position(a), 0.2f); }));
    EXPECT_FALSE(enteredWall);
    EXPECT_TRUE(crowd.HasPath(a));
    EXPECT_LT(crowd.RemainingDistance(a), 0.1f);
    EXPECT_LT(glm::distance(crowd.Position(a), goal), 0.1f);

    // Arrived agents stand still.
    const glm::vec3 there = crowd.Position(a);
    RunUntil(2.0f, [] { return false; });
    EXPECT_LT(glm::distance(crowd.Position(a), there), 0.01f);
    EXPECT_EQ(crowd.RemainingDistance(a), 0.0f);
}

TEST_F(NavCrowdTest, DestinationOffTheMeshGoesToTheNearestMeshPoint) {
    const int a = crowd.AddAgent(glm::vec3(-3, 0, 4));
    ASSERT_TRUE(crowd.SetDestination(a, glm::vec3(-3, 0, 20)));
    const glm::vec3 dest = crowd.Destination(a);
    EXPECT_NEAR(dest.x, -3.0f, 0.01f);
    // The floor ends at z = 6 and a radius of 0.4 leaves 5.6; the bounds allow for the mesh edge
    // not landing exactly there.
    EXPECT_GT(dest.z, 5.3f);  // the floor's edge less the agent radius
    EXPECT_LT(dest.z, 6.0f);
    ASSERT_TRUE(RunUntil(10.0f, [&] { return crowd.Arrived(a); }));
    EXPECT_LT(crowd.RemainingDistance(a), 0.1f);
    EXPECT_LT(glm::distance(crowd.Position(a), dest), 0.1f);
}

TEST_F(NavCrowdTest, AgentsDoNotOverlap) {
    struct Case {
        const char* name;
        glm::vec3 startA, goalA, startB, goalB;
    };
    const Case cases[] = {
        // Head-on through the 2 m passage past the wall's end.
        {"swap places", {-4, 0, 4.5f}, {4, 0, 4.5f}, {4, 0, 4.5f}, {-4, 0, 4.5f}},
        {"same goal", {-4, 0, -4}, {3, 0, -4.5f}, {-4, 0, -5}, {3, 0, -4.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh crowd per case keeps the previous pair from standing in the way, while the
        // costly mesh is shared.
        NavCrowd local{mesh};
        const int a = local.AddAgent(c.startA);
        const int b = local.AddAgent(c.startB);
        local.SetDestination(a, c.goalA);
        local.SetDestination(b, c.goalB);
        float closest = 1e9f;
        // Runs the full time without an early exit, since two agents sent to the same goal cannot
        // both stand on it. The final spacing check then also covers a pair that has settled side
        // by side.
        for (float t = 0.0f; t < 15.0f; t += kFrame) {
            local.Update(kFrame);
            closest = std::min(closest, glm::distance(local.Position(a), local.Position(b)));
        }
        // Two radii of 0.4; Detour's collision pass leaves at most a sliver of overlap.
        EXPECT_GT(closest, 0.7f);
        EXPECT_GT(glm::distance(local.Position(a), local.Position(b)), 0.75f);
    }
}

// An agent standing with nowhere to go is still in everyone's way, is not walked through, and
// sets off as soon as it is sent somewhere.
TEST_F(NavCrowdTest, AStandingAgentIsWalkedRoundAndSetsOffWhenSent) {
    const int stander = crowd.AddAgent(glm::vec3(-2, 0, 4.5f));
    const int walker = crowd.AddAgent(glm::vec3(-4, 0, 4.5f));
    ASSERT_TRUE(crowd.SetDestination(walker, glm::vec3(4, 0, 4.5f)));
    float closest = 1e9f;
    // The gap is sampled after each frame, because the agents are far apart again by the time the
    // walker arrives.
    ASSERT_TRUE(RunUntil(15.0f, [&] { return crowd.Arrived(walker); },
                         [&] { closest = std::min(closest, glm::distance(crowd.Position(walker), crowd.Position(stander))); }));
    EXPECT_GT(closest, 0.7f);
    // The stander may be nudged aside as the walker passes, so it gets half a metre of play
    // instead of an exact position.
    EXPECT_LT(glm::distance(crowd.Position(stander), glm::vec3(-2, 0, 4.5f)), 0.5f);

    RunUntil(2.0f, [] { return false; });  // both standing now
    ASSERT_TRUE(crowd.SetDestination(stander, glm::vec3(-4, 0, 4.5f)));
    ASSERT_TRUE(RunUntil(10.0f, [&] { return crowd.Arrived(stander); }));
    EXPECT_LT(glm::distance(crowd.Position(stander), glm::vec3(-4, 0, 4.5f)), 0.1f);
    // The goal is 2 m from where the stander now rests, so the walker can reach it without being
    // held off by the other agent.
    ASSERT_TRUE(crowd.SetDestination(walker, glm::vec3(-2, 0, 4.5f)));
    ASSERT_TRUE(RunUntil(10.0f, [&] { return crowd.Arrived(walker); }));
    EXPECT_GT(glm::distance(crowd.Position(walker), crowd.Position(stander)), 0.75f);
}

TEST_F(NavCrowdTest, StoppingDistanceStopAndWarp) {
    NavAgentParams p;
    // The walk from z = -4 towards z = 4 ends 1 m short, at z = 3. The remaining distance
    // nevertheless reads 0 there, and the path is kept.
    p.stoppingDistance = 1.0f;
    const int a = crowd.AddAgent(glm::vec3(-4, 0, -4), p);
    crowd.SetDestination(a, glm::vec3(-4, 0, 4));
    ASSERT_TRUE(RunUntil(10.0f, [&] { return crowd.Arrived(a); }));
    EXPECT_NEAR(crowd.Position(a).z, 3.0f, 0.1f);
    EXPECT_EQ(crowd.RemainingDistance(a), 0.0f);
    EXPECT_TRUE(crowd.HasPath(a));

    // Stopped keeps the destination but holds still; released, it walks on.
    crowd.SetStoppingDistance(a, 0.0f);
    crowd.SetDestination(a, glm::vec3(-4, 0, -4));
    // The stop comes after the destination is set and before any update, so the path seen three
    // seconds later was planned while the agent was held.
    crowd.SetStopped(a, true);
    const glm::vec3 held = crowd.Position(a);
    RunUntil(3.0f, [] { return false; });
    EXPECT_LT(glm::distance(crowd.Position(a), held), 0.05f);
    EXPECT_TRUE(crowd.HasPath(a));
    crowd.SetStopped(a, false);
    ASSERT_TRUE(RunUntil(10.0f, [&] { return crowd.Arrived(a); }));

    // A warp keeps the destination and walks back to it; ResetPath drops it.
    crowd.SetDestination(a, glm::vec3(-4, 0, 0));
    RunUntil(10.0f, [&] { return crowd.Arrived(a); });
    ASSERT_TRUE(crowd.Warp(a, glm::vec3(-4, 0, 4)));
    EXPECT_NEAR(crowd.Position(a).z, 4.0f, 0.01f);
    // No update has run since the warp, so arrival must be cleared by the warp itself and not by
    // the next frame.
    EXPECT_FALSE(crowd.Arrived(a));
    ASSERT_TRUE(RunUntil(10.0f, [&] { return crowd.Arrived(a); }));
    EXPECT_NEAR(crowd.Position(a).z, 0.0f, 0.1f);
    crowd.ResetPath(a);
    EXPECT_FALSE(crowd.HasPath(a));
    EXPECT_EQ(crowd.RemainingDistance(a), 0.0f);
}

TEST_F(NavCrowdTest, LongFramesDoNotOvershoot) {
    const int a = crowd.AddAgent(glm::vec3(-4, 0, -4));
    crowd.SetDestination(a, glm::vec3(-4, 0, 4));
    // A step is about twenty times the normal frame, and 30 of them give at most 10 seconds. At
    // this length a single step could carry an agent past its goal unless the crowd limits the
    // movement.
    for (int i = 0; i < 30 && !crowd.Arrived(a); ++i) crowd.Update(0.3333f);
    ASSERT_TRUE(crowd.Arrived(a));
    EXPECT_LT(glm::distance(crowd.Position(a), crowd.Destination(a)), 0.1f);
}

TEST_F(NavCrowdTest, UnknownAgentIdsAreIgnored) {
    rs::testing::ExpectLogLine("NavCrowd: SetDestination on an agent that is not in the crowd");
    rs::testing::ExpectLogLine("NavCrowd: no navmesh within");
    EXPECT_FALSE(crowd.SetDestination(7, glm::vec3(0)));
    EXPECT_FALSE(crowd.HasPath(-1));
    EXPECT_EQ(crowd.RemainingDistance(42), 0.0f);
    crowd.RemoveAgent(3);
    // The count of 0 checked below also shows that removing the unknown id 3 did not disturb the
    // bookkeeping.
    const int a = crowd.AddAgent(glm::vec3(-4, 0, 0));
    crowd.RemoveAgent(a);
    EXPECT_FALSE(crowd.Contains(a));
    EXPECT_EQ(crowd.AgentCount(), 0);
    // Too far from any floor to be placed.
    EXPECT_EQ(crowd.AddAgent(glm::vec3(0, 0, 50)), NavCrowd::kInvalidAgent);
}

}  // namespace
}  // namespace rs
