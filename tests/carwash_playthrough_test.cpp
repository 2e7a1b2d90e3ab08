/*
 * Plays one whole customer visit: buy the business, open the shutter, wash the first car, take the
 * pay and wait for the next car. Each stage starts from the state the one before it left, so the
 * steps cannot be reordered. The ASSERTs stop the run where later checks would mean nothing.
 * Delays are checked by advancing game time to just before and just after the moment they end.
 */
#include "carwash_support.h"

namespace carwash_test {
namespace {

using CarWashPlaythrough = CarWashTest;

TEST_F(CarWashPlaythrough, BuyOpenTakeTheGunWashCompleteAndGetPaid) {
    ASSERT_FALSE(Manager().CarWashEnvironment->activeSelf());
    const int before = rs::PlayerPrefs::GetInt("TotalCoins");
    BuyCarWash();
    EXPECT_LT(rs::PlayerPrefs::GetInt("TotalCoins"), before);
    ASSERT_EQ(OpenShutter(), "");
    EXPECT_TRUE(Manager().IsShutterOpened);
    EXPECT_EQ(Find("CarWashShutter")->GetComponent<CarWashShutterInteractable>()->interactionString, "Close Car Wash Service");
    EXPECT_TRUE(Find("CelebrationsOnOpening")->activeSelf());
    EXPECT_EQ(TextOf("NotifText"), "Congratulations on opening your New Business !!");
    EXPECT_EQ(rs::PlayerPrefs::GetInt("CarWashOpenedFirst"), 1);

    // The first car is due about 5 s after the opening; 4.9 s and then 5.1 s bracket that moment.
    Advance(4.9);
    EXPECT_FALSE(Manager().carSpawned);
    Advance(0.2);
    ASSERT_TRUE(Manager().carSpawned);
    GameObject* car = CarInBay();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(TextOf("NotifText"), "Customers are waiting for Car Wash Service");
    EXPECT_LT(Counter().percent2, 1.0f);

    ASSERT_EQ(TakeGun(), "");
    ASSERT_TRUE(Gun().isPowerWashPlayer);
    EXPECT_FALSE(Find("Player")->activeSelf());
    EXPECT_TRUE(Find("PowerWasherPlayer")->activeSelf());
    EXPECT_TRUE(Hud().PowerWashUI->activeSelf());
    EXPECT_FALSE(Hud().ZELL_UI->activeSelf());

    WashUntil(*car, 86.0f, 240.0);
    ASSERT_GE(Counter().percent2, 86.0f);
    EXPECT_TRUE(Hud().CarWashCompleteButton->activeSelf());
    // WashUntil leaves the jet running, so this click toggles it off.
    Click("WashButton");
    EXPECT_FALSE(Handler().waterSpray);

    const int coins = rs::PlayerPrefs::GetInt("TotalCoins");
    const int xp = rs::PlayerPrefs::GetInt("XP");
    Click("CarWashCompleteButton");
    EXPECT_FALSE(Hud().CarWashCompleteButton->activeSelf());
    Advance(0.6);
    const int gainedXp = rs::PlayerPrefs::GetInt("XP") - xp;
    // The flat pay for a well washed car is 100, so a rise of 105 coins means a tip of 5.
    const int tip = rs::PlayerPrefs::GetInt("TotalCoins") - coins - 100;
    EXPECT_GE(gainedXp, 4);
    EXPECT_LE(gainedXp, 6);
    EXPECT_GE(tip, 4);
    EXPECT_LE(tip, 6);
    EXPECT_TRUE(car->GetComponent<CarWashController>()->Happyemoji->activeSelf());
    EXPECT_TRUE(Hud().ItemSoldPanel->activeSelf());

    // Out along the exit path; the next car comes 7 to 11 s after this one has gone.
    Advance(1.0);
    auto* mover = car->GetComponent<rs::PathMover>();
    EXPECT_EQ(mover->path.get(), Manager().carExitPath.get());
    // The Ref reads false once the car is destroyed, which the raw pointer could not show.
    Ref<GameObject> leaving = car;
    // A negative time means the car has not gone yet; if 6000 frames pass without it going, the
    // ASSERT below fails.
    double gone = -1.0;
    for (int i = 0; i < 6000 && gone < 0.0; ++i) {
        Frame();
        if (!Manager().carSpawned) gone = GameTime();
    }
    ASSERT_GE(gone, 0.0);
    Advance(0.3);
    EXPECT_FALSE(leaving);
    while (!Manager().carSpawned && GameTime() - gone < 13.0) Frame();
    ASSERT_TRUE(Manager().carSpawned);
    const double wait = GameTime() - gone;
    EXPECT_NEAR(wait, Manager().lastSpawnDelay(), 0.05);
    EXPECT_GE(Manager().lastSpawnDelay(), 7);
    EXPECT_LE(Manager().lastSpawnDelay(), 11);
}

}  // namespace
}  // namespace carwash_test
