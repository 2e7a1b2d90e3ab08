/*
 * Runs tweens on a stepped engine and checks the value they leave on their target, how often
 * completion fires and whether they stay active. The fixture gives each test a fresh object; a
 * test starts its tweens, advances frames and reads the result between steps. Killing with
 * completion is the exception, as it moves the target without a frame. The easing curves are
 * checked without an engine, by evaluating them at fixed inputs.
 */
#include "engine_test_support.h"
#include "log_expectations_support.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace rs::testing {
namespace {

class TweenTest : public EngineTest {
protected:
    // The order of these two members matters: t is bound from obj, so obj has to be initialised
    // first.
    GameObject* obj = GameObject::Create("Needle");
    Transform& t = obj->transform();
};

TEST_F(TweenTest, LandsExactlyOnTheTargetAtItsDurationInGameTime) {
    struct Case {
        float timeScale;
        int framesBefore;  // frames of 0.05 s after which it is still short of the target
    };
    // At full speed ten frames of 0.05 s make the 0.5 s duration, so nine fall short at 0.45 s. At
    // half speed a frame counts 0.025 s, so nineteen reach 0.475 s and the twentieth lands.
    for (const Case& c : {Case{1.0f, 9}, Case{0.5f, 19}}) {
        SCOPED_TRACE(c.timeScale);
        t.localScale = glm::vec3(1.0f);
        engine.time().timeScale = c.timeScale;
        int completed = 0;
        Tween::Scale(t, 1.2f, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { ++completed; });
        engine.StepFrames(c.framesBefore, 0.05);
        // OutBack overshoots before it settles, so the scale may already be above 1.2 here; a
        // less-than check would be wrong.
        EXPECT_NE(t.localScale, glm::vec3(1.2f));
        EXPECT_EQ(completed, 0);
        engine.StepFrames(1, 0.05);
        EXPECT_EQ(t.localScale, glm::vec3(1.2f));
        EXPECT_EQ(completed, 1);
        engine.StepFrames(5, 0.05);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(TweenSystem::Of(engine).ActiveCount(), 0);
    }
}

TEST_F(TweenTest, RealTimeTweenRunsWhileTheGameIsPaused) {
    float fill = 0.0f;
    Tween::Float(*obj, [&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 1.0f).SetRealTime().SetEase(Ease::Linear);
    Tween::LocalMove(t, glm::vec3(5, 0, 0), 1.0f);
    engine.time().timeScale = 0.0f;
    engine.StepFrames(30);
    // Thirty default frames cover half of the one-second tween; the tolerance is a little over one
    // frame's worth of fill.
    EXPECT_NEAR(fill, 0.5f, 0.02f);
    EXPECT_EQ(t.localPosition, glm::vec3(0.0f));
    engine.StepFrames(30);
    EXPECT_EQ(fill, 1.0f);
    EXPECT_EQ(t.localPosition, glm::vec3(0.0f));
}

TEST_F(TweenTest, RotationTakesTheShorterArc) {
    // 170° to 190° (= -170°) about z: 20° through 180°, not 340° back through 0°.
    t.SetLocalEulerAngles(glm::vec3(0, 0, 170));
    const glm::quat target = Transform::Euler(glm::vec3(0, 0, -170));
    Tween::LocalRotate(t, target, 1.0f).SetEase(Ease::Linear);
    for (int frame = 0; frame < 60; ++frame) {
        engine.StepFrames(1);
        const glm::vec3 x = t.localRotation * glm::vec3(1, 0, 0);
        // Within 10° of 180° the x component stays at or below -cos 10°, about -0.985. The long
        // way round would bring it up to +1.
        EXPECT_LT(x.x, -0.98f) << "frame " << frame;  // never far from pointing at 180°
    }
    EXPECT_EQ(t.localRotation, target);

    // The gauge needle: euler target, as the forecourt turns it.
    t.SetLocalEulerAngles(glm::vec3(0));
    Tween::LocalRotate(t, glm::vec3(0, 0, 94.0f - 2.35f * 20.0f), 3.0f);
    engine.AdvanceSeconds(3.0);
    EXPECT_NEAR(t.localEulerAngles().z, 47.0f, 1e-3f);
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    rs::testing::ExpectLogLine("Ref<Transform> is empty: its target was destroyed or never set; the call is skipped");
    int completed = 0;
    Tween handle = Tween::Scale(t, 2.0f, 1.0f).OnComplete([&] { ++completed; });
    engine.StepFrames(10);
    // Capturing starts here so that the silence check covers just the destruction and the frames
    // after it; the log line expected above belongs to the Ref case below.
    LogCapture cap;
    Destroy(obj);
    engine.StepFrames(120);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_TRUE(cap.Empty());

    // A float tween whose setter goes through a Ref that empties is dropped the same way.
    auto* other = GameObject::Create("Bar");
    Ref<Transform> bar(other->transform());
    auto* owner = GameObject::Create("Owner");
    // The owner stays alive, so it is the emptied Ref inside the callbacks that ends this tween.
    Tween::Float(*owner, [bar] { return bar->localScale.x; }, [bar](float v) { bar->localScale.x = v; }, 3.0f, 1.0f);
    Destroy(other);
    engine.StepFrames(90);
    EXPECT_EQ(TweenSystem::Of(engine).ActiveCount(), 0);
}

TEST_F(TweenTest, KillStopsOrCompletes) {
    Tween a = Tween::LocalMove(t, glm::vec3(10, 0, 0), 1.0f);
    engine.StepFrames(6);
    a.Kill();
    const glm::vec3 held = t.localPosition;
    engine.StepFrames(60);
    EXPECT_EQ(t.localPosition, held);

    int completed = 0;
    Tween b = Tween::LocalMove(t, glm::vec3(0, 3, 0), 1.0f).OnComplete([&] { ++completed; });
    // No frame has run since b started, so both the jump to the target and the callback come from
    // Kill itself.
    b.Kill(true);
    EXPECT_EQ(t.localPosition, glm::vec3(0, 3, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(b.IsComplete());
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on the enumerators being contiguous from zero with OutBounce last; a curve added
    // after it would go unchecked.
    for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f, 1e-6f);
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f);
    }
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);  // overshoots, then settles
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.5f), 0.5f);
}

}  // namespace
}  // namespace rs::testing
