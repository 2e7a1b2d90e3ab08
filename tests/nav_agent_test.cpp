#include <glm/gtc/quaternion.hpp>

#include "engine_test_support.h"
#include "log_expectations_support.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavWalkable.h"

namespace rs::testing {
namespace {

// A 12 m floor slab whose top is at y = 0, and a wall across its middle.
void BuildRoom(Scene&) {
    auto* floor = GameObject::Create("Floor");
    floor->transform().localPosition = glm::vec3(0, -0.1f, 0);
    floor->transform().localScale = glm::vec3(12, 0.2f, 12);
    floor->AddComponent<NavWalkable>();
    auto* wall = GameObject::Create("Wall");
    wall->transform().localPosition = glm::vec3(0, 0.5f, 0);
    wall->AddComponent<NavObstacle>()->size = glm::vec3(1, 1, 6);
    auto* walker = GameObject::Create("Walker");
    walker->transform().localPosition = glm::vec3(-3, 0, 0);
    walker->AddComponent<NavMeshAgent>();
}

class NavAgentTest : public EngineTest {
protected:
    void SetUp() override {
        SceneManager::Register("NavAgentRoom", BuildRoom);
        ASSERT_TRUE(engine.scenes().LoadNow("NavAgentRoom"));
        walker = engine.scenes().activeScene().FindRoot("Walker");
        agent = walker->GetComponent<NavMeshAgent>();
    }
    // The customers' arrival check: active and enabled, a path, less than 0.1 to go.
    bool ArrivedCheck() const { return agent->isActiveAndEnabled() && agent->hasPath() && agent->remainingDistance() < 0.1f; }
    bool StepUntilArrived(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            engine.StepFrames(1);
            if (ArrivedCheck()) return true;
        }
        return false;
    }
    GameObject* walker = nullptr;
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavAgentTest, SceneLoadBakesTheMeshAndTheAgentWalksItsObject) {
    ASSERT_NE(engine.Get<NavSystem>(), nullptr);
    ASSERT_FALSE(engine.Get<NavSystem>()->Mesh()->Empty());
    ASSERT_TRUE(agent->SetDestination(glm::vec3(3, 0, 0)));
    EXPECT_FALSE(ArrivedCheck());  // the same frame, before the walk: neither path nor arrival
    engine.StepFrames(1);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GT(agent->remainingDistance(), 8.0f);

    ASSERT_TRUE(StepUntilArrived(20));
    const glm::vec3 p = walker->transform().position();
    EXPECT_NEAR(p.x, 3.0f, 0.1f);
    EXPECT_NEAR(p.y, 0.0f, 0.02f);  // on the floor's top, not hovering a voxel above it
    EXPECT_NEAR(p.z, 0.0f, 0.1f);
    // It came around the wall's end heading back toward z = 0: facing roughly -z or +z, not +x.
    EXPECT_LT(std::abs(walker->transform().forward().x), 0.9f);

    // A rotation set after arrival (turning to face the counter) is left alone.
    walker->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    engine.StepFrames(30);
    EXPECT_NEAR(glm::angle(walker->transform().localRotation), glm::radians(90.0f), 1e-3f);
    EXPECT_TRUE(ArrivedCheck());
}

TEST_F(NavAgentTest, DisabledAgentIgnoresDestinationsAndIsPlacedWhereItIsEnabled) {
    rs::testing::ExpectLogLine("SetDestination needs an enabled agent on an active object");
    agent->SetEnabled(false);
    {
        LogCapture cap;
        EXPECT_FALSE(agent->SetDestination(glm::vec3(3, 0, 0)));
        EXPECT_EQ(cap.CountContaining(LogLevel::Warning, "needs an enabled agent"), 1);
    }
    // Moved while disabled, then enabled, as the customer waves do: placed there, no warnings.
    LogCapture cap;
    walker->transform().localPosition = glm::vec3(-4, 0, 4);
    agent->SetEnabled(true);
    engine.StepFrames(1);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(glm::distance(walker->transform().position(), glm::vec3(-4, 0, 4)), 0.02f);
    EXPECT_TRUE(cap.Empty());
    EXPECT_FALSE(agent->hasPath());

    ASSERT_TRUE(agent->SetDestination(glm::vec3(-4, 0, -4)));
    ASSERT_TRUE(StepUntilArrived(10));
    EXPECT_NEAR(walker->transform().position().z, -4.0f, 0.1f);
}

TEST_F(NavAgentTest, TeleportWarpsAndFieldsApplyAtOnce) {
    ASSERT_TRUE(agent->SetDestination(glm::vec3(-3, 0, 5)));
    engine.StepFrames(10);
    // Moved by hand (the protocol's teleport): the agent continues from there.
    walker->transform().localPosition = glm::vec3(-5, 0, -5);
    engine.StepFrames(1);
    EXPECT_LT(glm::distance(walker->transform().position(), glm::vec3(-5, 0, -5)), 0.2f);

    agent->isStopped = true;
    engine.StepFrames(60);
    const glm::vec3 held = walker->transform().position();
    engine.StepFrames(60);
    EXPECT_LT(glm::distance(walker->transform().position(), held), 0.02f);
    agent->isStopped = false;
    agent->speed = 7.0f;
    ASSERT_TRUE(StepUntilArrived(5));
}

TEST_F(NavAgentTest, OffMeshAgentWarnsOnceAndStands) {
    rs::testing::ExpectLogLine("no navmesh within");
    LogCapture cap;
    walker->transform().localPosition = glm::vec3(0, 0, 40);
    engine.StepFrames(30);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(glm::vec3(3, 0, 0)));
    EXPECT_EQ(cap.CountContaining(LogLevel::Warning, "no navmesh within"), 1);
    EXPECT_EQ(walker->transform().position(), glm::vec3(0, 0, 40));
}

TEST_F(NavAgentTest, DestroyedAgentLeavesTheCrowd) {
    NavCrowd* crowd = engine.Get<NavSystem>()->Crowd();
    engine.StepFrames(1);
    EXPECT_EQ(crowd->AgentCount(), 1);
    Destroy(walker);
    engine.StepFrames(2);
    EXPECT_EQ(crowd->AgentCount(), 0);
}

}  // namespace
}  // namespace rs::testing
