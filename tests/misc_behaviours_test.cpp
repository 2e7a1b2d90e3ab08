/*
 * Checks small components that hide objects: one a set time after its object is shown, one that
 * hides another object whenever its own is enabled, and one on a direct call. Activation and the
 * engine's clock drive them.
 */
#include "engine_test_support.h"
#include "misc/Deactivate.h"
#include "misc/DeactivateOnEnable.h"
#include "misc/DeactivateWithTime.h"
#include "misc/Hello.h"

namespace {

using rs::testing::EngineTest;

TEST_F(EngineTest, DeactivateWithTimeSchedulesOneHidePerShowing) {
    GameObject* panel = GameObject::Create("Panel");
    // Kept inactive until Timer is set, so the first showing already schedules its hide with 2 s.
    panel->SetActive(false);
    panel->AddComponent<DeactivateWithTime>()->Timer = 2;
    panel->SetActive(true);
    engine.AdvanceSeconds(1.0);
    panel->SetActive(false);
    panel->SetActive(true);  // a second showing: a second hide, 2 s from now
    // The showings at 0 s and 1 s schedule hides at 2 s and 3 s; this step reaches 2.1 s, past the
    // first only.
    engine.AdvanceSeconds(1.1);
    EXPECT_FALSE(panel->activeSelf()) << "the first showing's hide is not cancelled";
    panel->SetActive(true);
    engine.AdvanceSeconds(0.5);
    EXPECT_TRUE(panel->activeSelf());
    engine.AdvanceSeconds(0.5);
    EXPECT_FALSE(panel->activeSelf()) << "the second showing's hide still lands, at 3 s";
}

TEST_F(EngineTest, DeactivateWithTimeZeroHidesAlmostAtOnce) {
    GameObject* panel = GameObject::Create("Panel");
    panel->AddComponent<DeactivateWithTime>();
    EXPECT_TRUE(panel->activeSelf());
    engine.StepFrames(1);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(EngineTest, DeactivateOnEnableHidesItsTargetEachShowing) {
    GameObject* other = GameObject::Create("Other");
    GameObject* panel = GameObject::Create("Panel");
    panel->AddComponent<DeactivateOnEnable>()->ObjectToDeactivate = other;
    panel->SetActive(false);
    // Shown while the panel is off, so only the panel's next enabling can hide it.
    other->SetActive(true);
    panel->SetActive(true);
    EXPECT_FALSE(other->activeSelf());
    GameObject* self = GameObject::Create("Self");
    self->AddComponent<Deactivate>()->Hide();
    EXPECT_FALSE(self->activeSelf());
}

}  // namespace
