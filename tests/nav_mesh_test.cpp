/*
 * Builds navmeshes from small hand-made floors and checks the geometry that comes out, from point
 * sampling and path finding to the handling of bad input. Good input is queried directly through
 * the mesh. Bad input must still yield a mesh object, an empty one, together with a log line that
 * names the reason, so that code using it, such as a crowd, can carry on without agents.
 */
#include <gtest/gtest.h>

#include "log_expectations_support.h"
#include "nav_floor_support.h"
#include "platform/engine/Log.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshBuilder.h"

namespace rs {
namespace {

using test::FloorWithWall;

TEST(NavMeshBuilder, FloorWithObstacleBuildsAWalkableMesh) {
    auto mesh = NavMeshBuilder::Build(FloorWithWall());
    ASSERT_FALSE(mesh->Empty());
    EXPECT_GT(mesh->PolyCount(), 0);

    // The first query starts 1 m above the floor and searches 1.5 m, so the floor is within reach.
    // From the wall's centre the 2 m search cannot reach past the ends at |z| = 3, so the nearest
    // point has to lie to one side, which is why x alone is checked.
    glm::vec3 hit;
    // Above the floor: snaps down onto it.
    ASSERT_TRUE(mesh->SamplePosition(glm::vec3(-3.0f, 1.0f, 2.0f), 1.5f, hit));
    EXPECT_NEAR(hit.x, -3.0f, 1e-3f);
    EXPECT_NEAR(hit.y, 0.0f, 0.15f);
    EXPECT_NEAR(hit.z, 2.0f, 1e-3f);
    // Inside the wall: the nearest walkable point is outside it, kept an agent radius away.
    ASSERT_TRUE(mesh->SamplePosition(glm::vec3(0.0f, 0.0f, 0.0f), 2.0f, hit));
    EXPECT_GE(std::abs(hit.x), 0.5f + 0.35f);
    // Too far away for the search radius.
    EXPECT_FALSE(mesh->SamplePosition(glm::vec3(0.0f, 0.0f, 20.0f), 2.0f, hit));
}

TEST(NavMeshBuilder, PathGoesAroundTheWall) {
    auto mesh = NavMeshBuilder::Build(FloorWithWall());
    std::vector<glm::vec3> corners;
    ASSERT_EQ(mesh->FindPath(glm::vec3(-3, 0, 0), glm::vec3(3, 0, 0), corners), NavPathStatus::Complete);
    // Three corners mean a start, at least one bend and the goal. The length bound below is 2 ×
    // hypot(3, 3.4) ≈ 9.07 m for a route over the wall's end, less 0.2 m of tolerance, giving
    // about 8.87 m.
    ASSERT_GE(corners.size(), 3u);
    // Around the end of the wall (|z| ≥ 3 + radius), so well over the 6 m straight line.
    EXPECT_GT(NavMesh::PathLength(corners), 2.0f * std::hypot(3.0f, 3.4f) - 0.2f);
    for (const glm::vec3& c : corners) EXPECT_FALSE(test::InsideWall(c));
}

TEST(NavMeshBuilder, UnreachableGoalGivesPartialPath) {
    NavMeshInput in;
    in.AddQuad(-6, -2, -1, 2, 0, NavArea::Walkable);
    in.AddQuad(1, -2, 6, 2, 0, NavArea::Walkable);  // a separate island
    auto mesh = NavMeshBuilder::Build(in);
    std::vector<glm::vec3> corners;
    ASSERT_EQ(mesh->FindPath(glm::vec3(-4, 0, 0), glm::vec3(4, 0, 0), corners), NavPathStatus::Partial);
    // The first island ends at x = -1, so a partial path must stop on the start's side of the 2 m
    // gap instead of jumping to the goal.
    EXPECT_LT(corners.back().x, -1.0f);
}

TEST(NavMeshBuilder, BadInputGivesEmptyMeshAndALogLine) {
    rs::testing::ExpectLogLine("NavMeshBuilder: no walkable triangles; the navmesh is empty");
    rs::testing::ExpectLogLine("NavCrowd: no navmesh to place an agent on");
    rs::testing::ExpectLogLine("NavCrowd: SetDestination on an agent that is not in the crowd");
    rs::testing::ExpectLogLine("NavMeshBuilder: index");
    rs::testing::ExpectLogLine("NavMeshBuilder: input check failed; the navmesh is empty and agents will stand still");
    rs::testing::ExpectLogLine("NavMeshBuilder:");
    rs::testing::ExpectLogLine("NavMeshBuilder: a vertex is not a finite number");
    rs::testing::ExpectLogLine("NavMeshBuilder: nothing walkable is left after the agent radius; the navmesh is empty");
    rs::testing::ExpectLogLine("cell grid is out of range (at most");
    rs::testing::ExpectLogLine("NavMeshBuilder: grid sizing failed; the navmesh is empty and agents will stand still");
    // Each row pairs an input with the severity and message fragment it must produce. Input
    // without usable floor is a warning; malformed or oversized input is an error.
    struct Case {
        const char* name;
        NavMeshInput input;
        LogLevel level;
        const char* text;
    };
    std::vector<Case> cases;
    cases.push_back({"nothing", NavMeshInput{}, LogLevel::Warning, "no walkable triangles"});
    {
        NavMeshInput in;
        // This input does contain triangles, so it shows that the walkable ones are what counts,
        // not whether the input is empty.
        in.AddBox(glm::vec3(0), glm::vec3(1), NavArea::Obstacle);
        cases.push_back({"only obstacles", in, LogLevel::Warning, "no walkable triangles"});
    }
    {
        NavMeshInput in;
        in.AddQuad(-2, -2, 2, 2, 0, NavArea::Walkable);
        // One quad has far fewer than 100 vertices, so index 99 points past the end and must be
        // refused before it is used.
        in.indices.back() = 99;
        cases.push_back({"index out of range", in, LogLevel::Error, "index 99 is past the"});
    }
    {
        NavMeshInput in;
        in.AddQuad(-2, -2, 2, 2, 0, NavArea::Walkable);
        // A quad adds two triangles with one tag apiece; dropping a tag leaves 1 for 2, the
        // numbers quoted in the expected message.
        in.areas.pop_back();
        cases.push_back({"missing area tag", in, LogLevel::Error, "1 area tags for 2 triangles"});
    }
    {
        NavMeshInput in;
        in.AddQuad(-2, -2, 2, 2, 0, NavArea::Walkable);
        in.vertices[0].x = std::nanf("");
        cases.push_back({"not a number", in, LogLevel::Error, "not a finite number"});
    }
    {
        NavMeshInput in;
        // The quad is 0.6 m wide, and taking a 0.4 m radius off both sides needs 0.8 m, so no
        // floor survives.
        in.AddQuad(-0.3f, -0.3f, 0.3f, 0.3f, 0, NavArea::Walkable);  // narrower than an agent
        cases.push_back({"eroded away", in, LogLevel::Warning, "navmesh is empty"});
    }
    {
        NavMeshInput in;
        // The floor is valid but 1000 m a side, so it fails on the number of grid cells, not on
        // its data.
        in.AddQuad(-500, -500, 500, 500, 0, NavArea::Walkable);
        cases.push_back({"huge grid", in, LogLevel::Error, "out of range"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture has to exist before the build, since it can count only messages logged
        // during its lifetime.
        LogCapture cap;
        auto mesh = NavMeshBuilder::Build(c.input);
        ASSERT_TRUE(mesh);
        EXPECT_TRUE(mesh->Empty());
        EXPECT_GE(cap.CountContaining(c.level, c.text), 1);

        // An empty mesh answers queries with nothing, and a crowd on it places no agents.
        glm::vec3 hit;
        std::vector<glm::vec3> corners;
        EXPECT_FALSE(mesh->SamplePosition(glm::vec3(0), 10.0f, hit));
        EXPECT_EQ(mesh->FindPath(glm::vec3(0), glm::vec3(1), corners), NavPathStatus::None);
        // No agent was placed, so id 0 belongs to nobody; the update and the calls on that id must
        // cope with an empty crowd.
        NavCrowd crowd(mesh);
        EXPECT_EQ(crowd.AddAgent(glm::vec3(0)), NavCrowd::kInvalidAgent);
        crowd.Update(0.1f);
        EXPECT_FALSE(crowd.HasPath(0));
        EXPECT_FALSE(crowd.SetDestination(0, glm::vec3(1)));
    }
}

}  // namespace
}  // namespace rs
