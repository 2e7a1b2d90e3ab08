/*
 * Checks that named bool parameters drive motions on child transforms and that the animator runs
 * an IK pass over its components. The fixture builds a car with an animator and a cover, and
 * registers a rotation under "Open" before each test. Tests then set a parameter, step frames of a
 * fixed length and read the transforms back, because nothing moves until frames run. The IK test
 * works the other way round: a component on the same object is called during the frame and writes
 * goals into the animator, which the test reads afterwards.
 */
#include "engine_test_support.h"
#include "log_expectations_support.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorIKHandler.h"

namespace rs::testing {
namespace {

class AnimatorTest : public EngineTest {
protected:
    // These members build on one another and are initialised in the order they are declared, so
    // `car` must stay first.
    GameObject* car = GameObject::Create("Car");
    Animator* animator = car->AddComponent<Animator>();
    Transform& cover = GameObject::Create("TankCover", car)->transform();
    const glm::quat open = Transform::Euler(glm::vec3(0, 80, 0));

    // 80 degrees over 0.5 s is ten steps of 0.05 s, the count the tests below are built on.
    void SetUp() override { animator->AddRotation("Open", cover, glm::vec3(0, 80, 0), 0.5f); }
};

TEST_F(AnimatorTest, BoolOpensTheDoorAndClosesItAgain) {
    engine.StepFrames(5, 0.05);
    EXPECT_EQ(cover.localRotation, glm::quat(1, 0, 0, 0));  // at rest while false

    animator->SetBool("Open", true);
    EXPECT_TRUE(animator->GetBool("Open"));
    engine.StepFrames(5, 0.05);
    const float halfway = glm::degrees(glm::angle(cover.localRotation));
    // 0.25 s is half the motion, 40 degrees if it ran evenly. The wide range leaves room for
    // easing.
    EXPECT_GT(halfway, 20.0f);
    EXPECT_LT(halfway, 60.0f);
    engine.StepFrames(5, 0.05);
    // Compared exactly: the end of a motion must land on the target itself, so that no error
    // builds up over repeated openings.
    EXPECT_EQ(cover.localRotation, open);
    engine.StepFrames(20, 0.05);
    EXPECT_EQ(cover.localRotation, open);

    animator->SetBool("Open", false);
    engine.StepFrames(10, 0.05);
    EXPECT_EQ(cover.localRotation, glm::quat(1, 0, 0, 0));
}

// Three steps forward leave the cover partly open. The way back must start there and take the same
// 0.15 s, not jump to fully open first.
TEST_F(AnimatorTest, ReversingMidwayReturnsFromWhereItWas) {
    animator->SetBool("Open", true);
    engine.StepFrames(3, 0.05);
    animator->SetBool("Open", false);
    engine.StepFrames(3, 0.05);  // as long back as it went forward
    EXPECT_EQ(cover.localRotation, glm::quat(1, 0, 0, 0));
}

TEST_F(AnimatorTest, MoveAndScaleMotionsAndUnknownParameters) {
    // Announces the warning that the misspelt name further down provokes.
    rs::testing::ExpectLogLine("does not exist");
    Transform& drawer = GameObject::Create("Drawer", car)->transform();
    animator->AddMove("Out", drawer, glm::vec3(0, 0, 0.4f), 0.2f, Ease::Linear);
    // Two motions under one parameter: a single SetBool has to start both.
    animator->AddScale("Out", drawer, glm::vec3(2.0f), 0.2f);
    animator->AddBool("IsReached");
    animator->SetBool("Out", true);
    engine.StepFrames(2, 0.05);
    // 0.1 s of a linear 0.2 s motion covers half of 0.4.
    EXPECT_NEAR(drawer.localPosition.z, 0.2f, 1e-5f);
    engine.StepFrames(2, 0.05);
    EXPECT_EQ(drawer.localPosition, glm::vec3(0, 0, 0.4f));
    EXPECT_EQ(drawer.localScale, glm::vec3(2.0f));
    EXPECT_EQ(cover.localRotation, glm::quat(1, 0, 0, 0));  // other parameters' motions stay put

    LogCapture cap;
    // A wrong name must warn and leave no parameter behind, so reading it afterwards still gives
    // false.
    animator->SetBool("Opne", true);
    EXPECT_EQ(cap.Count(LogLevel::Warning, "Animator on 'Car': parameter 'Opne' does not exist"), 1);
    EXPECT_FALSE(animator->GetBool("Opne"));
    EXPECT_FALSE(animator->GetBool("IsReached"));
}

// Holds the right hand on a target while active, as the customers' hand control does.
class HandOnTarget : public Component, public AnimatorIKHandler {
public:
    Ref<Transform> hand;
    bool active = false;
    int calls = 0;
    // Active with a hand sets full weights and the goal, inactive clears the weights, and active
    // without a hand leaves the animator as it was.
    void OnAnimatorIK(int) override {
        ++calls;
        Animator* a = GetComponent<Animator>();
        if (active && hand) {
            a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
            a->SetIKRotationWeight(AvatarIKGoal::RightHand, 1.0f);
            a->SetIKPosition(AvatarIKGoal::RightHand, hand->position());
            a->SetIKRotation(AvatarIKGoal::RightHand, hand->rotation());
        } else if (!active) {
            a->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.0f);
            a->SetIKRotationWeight(AvatarIKGoal::RightHand, 0.0f);
            a->SetLookAtWeight(0.0f);
        }
    }
};

TEST_F(AnimatorTest, IKPassLetsComponentsSetGoals) {
    auto* ik = car->AddComponent<HandOnTarget>();
    Transform& target = GameObject::Create("Product")->transform();
    target.localPosition = glm::vec3(1, 1.2f, 0.3f);
    ik->hand = Ref<Transform>(target);
    // A value for the first pass to clear: the handler is inactive then and sets the look weight
    // to 0.
    animator->SetLookAtWeight(0.7f);
    engine.StepFrames(1);
    EXPECT_EQ(ik->calls, 1);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
    EXPECT_EQ(animator->lookAtWeight(), 0.0f);

    ik->active = true;
    engine.StepFrames(1);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), glm::vec3(1, 1.2f, 0.3f));
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);

    // A disabled animator runs neither motions nor the pass.
    animator->SetEnabled(false);
    engine.StepFrames(3);
    // Still the two calls from the two enabled frames.
    EXPECT_EQ(ik->calls, 2);
}

}  // namespace
}  // namespace rs::testing
