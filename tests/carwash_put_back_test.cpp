// The put-back button belongs to washing mode: putting the gun back takes it off the screen,
// or a later tap on it would send the player back to where the washer stood.
#include "carwash_support.h"

namespace carwash_test {
namespace {

using CarWashPutBack = CarWashTest;

TEST_F(CarWashPutBack, TheButtonLeavesWithTheGunAndComesBackWithIt) {
    BuyCarWash();
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(TakeGun(), "") << "round " << round;
        Advance(0.6);
        ASSERT_TRUE(Hud().PowerGunPutBackButton->activeSelf()) << "round " << round << ": beside the stand the zone offers it";
        Click("PowerGunPutBackButton");
        EXPECT_FALSE(Gun().isPowerWashPlayer);
        EXPECT_FALSE(Hud().PowerGunPutBackButton->activeSelf()) << "round " << round << ": the button outlived the washing mode";
        Advance(0.5);
        EXPECT_FALSE(Hud().PowerGunPutBackButton->activeSelf());
    }
    // Walking away, nothing on screen can fetch the player back.
    const glm::vec3 away{5.0f, 0.0f, -3.0f};
    StandAt(away);
    EXPECT_FALSE(ButtonNamed("PowerGunPutBackButton").Click());
    Advance(0.2);
    EXPECT_NEAR(glm::distance(Find("Player")->transform().position(), away), 0.0f, 0.3f);
}

}  // namespace
}  // namespace carwash_test
