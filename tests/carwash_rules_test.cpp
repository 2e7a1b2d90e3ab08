/*
 * Checks the car wash rules one at a time: grading and pay, the complete button, spawning,
 * departure speeds, the jet, the gun and pausing. The station tests share the scene fixture, buy
 * the business first and then either play through the scene or call the managers directly to reach
 * a state quickly. Where a rule depends on how clean the car is, the counter is switched off and
 * its percentage written by hand. The splash sensor tests at the end need no scene and build a
 * bare gun and car from boxes.
 */
#include <set>

#include "carwash/JetHitPainter.h"
#include "carwash/Particlehit.h"
#include "carwash/UIManager.h"
#include "carwash_support.h"
#include "engine_test_support.h"
#include "log_expectations_support.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"

namespace carwash_test {
namespace {

using CarWashRules = CarWashTest;

// A car in the cycle without driving it in; the measure is frozen so tests set percent2.
GameObject* FrozenCar(CarWashTest& t, CarWashStationManager& m) {
    t.BuyCarWash();
    // Spawning directly skips the delay, and the car is usable without having reached the bay.
    m.SpawnCars();
    // A running counter would measure the dirty car and overwrite the percentage a test has just
    // set.
    m.changeCounter->SetEnabled(false);
    return m.carSpawned.get();
}

// The cases sit on both sides of the two grade edges: 86 against 85, and 55 against 54. Moving
// either threshold by one whole percent makes a case fail.
TEST_F(CarWashRules, GradingAtTheBandEdges) {
    GameObject* car = FrozenCar(*this, Manager());
    ASSERT_NE(car, nullptr);
    auto* c = car->GetComponent<CarWashController>();
    struct Case {
        float percent;
        GameObject* face;
        int coins;
        int xpMin, xpMax, tipMin, tipMax;
    } cases[] = {
        {86.0f, c->Happyemoji.get(), 100, 4, 6, 4, 6},
        {85.0f, c->Unsatisfactory.get(), 90, 0, 0, 0, 0},
        {55.0f, c->Unsatisfactory.get(), 90, 0, 0, 0, 0},
        {54.0f, c->Angry.get(), 50, 0, 0, 0, 0},  // −5 XP is shown, not taken
    };
    for (const Case& k : cases) {
        // All faces go off first, because a face left on by the case before would satisfy the
        // check; 85 and 55 expect the same one.
        for (GameObject* f : {c->Happyemoji.get(), c->Unsatisfactory.get(), c->Angry.get()}) f->SetActive(false);
        const int coins = rs::PlayerPrefs::GetInt("TotalCoins"), xp = rs::PlayerPrefs::GetInt("XP");
        Counter().percent2 = k.percent;
        Manager().ScoreCalculation();
        SCOPED_TRACE(k.percent);
        EXPECT_TRUE(k.face->activeSelf());
        const int xpGain = rs::PlayerPrefs::GetInt("XP") - xp;
        // What remains after the flat pay is the tip. At 86 percent a total rise of 104 to 106
        // coins passes; at 85 the rise must be exactly 90.
        const int tip = rs::PlayerPrefs::GetInt("TotalCoins") - coins - k.coins;
        EXPECT_GE(xpGain, k.xpMin);
        EXPECT_LE(xpGain, k.xpMax);
        EXPECT_GE(tip, k.tipMin);
        EXPECT_LE(tip, k.tipMax);
        EXPECT_EQ(TextOf("ADD_Coins_Text"), std::to_string(k.coins));
    }
    // The texts still show the last case, 54 percent, whose XP balance was required above to stay
    // unchanged.
    EXPECT_EQ(TextOf("ADD_XP_Text"), "-5");
    EXPECT_EQ(TextOf("ADD_Tip_Text"), "+ 0");
}

TEST_F(CarWashRules, CompleteButtonFrom20PercentOncePerCarAndBackWhenWashingResumes) {
    FrozenCar(*this, Manager());
    GameObject& button = *Hud().CarWashCompleteButton;
    Counter().percent2 = 19.0f;
    Frame();
    EXPECT_FALSE(button.activeSelf());
    Counter().percent2 = 20.0f;
    Frame();
    EXPECT_TRUE(button.activeSelf());
    // Hiding the button by hand while the reading stays at 20 shows that it is not simply switched
    // on again each frame the threshold is met.
    button.SetActive(false);
    Frame();
    EXPECT_FALSE(button.activeSelf()) << "once per car";

    // Put back hides it; taking the gun up again with the car still at 20 % or more brings it back.
    ASSERT_EQ(TakeGun(), "");
    Gun().GunPutBack();
    EXPECT_FALSE(button.activeSelf());
    Frame();
    ASSERT_EQ(TakeGun(), "");
    // The counter is still off, so the reading is still 20 when the gun is taken again.
    EXPECT_TRUE(button.activeSelf());
    // Not once the car is being completed.
    Click("CarWashCompleteButton");
    // The same put-back and take as before, with the same reading; the completion click is the one
    // difference, so it must be what keeps the button hidden.
    Gun().GunPutBack();
    ASSERT_EQ(TakeGun(), "");
    EXPECT_FALSE(button.activeSelf());
}

TEST_F(CarWashRules, SpawnDelaysAreWholeSecondsFrom7To11AndOneCarAtATime) {
    std::set<int> seen;
    // With an even draw, 200 tries make it practically impossible to miss one of five values, so
    // the set comparison checks both the limits and that each delay occurs.
    for (int i = 0; i < 200; ++i) {
        Manager().SpawnCarsWithDelay();
        seen.insert(Manager().lastSpawnDelay());
    }
    EXPECT_EQ(seen, (std::set<int>{7, 8, 9, 10, 11}));
    BuyCarWash();
    // Twelve seconds outlast the longest delay of 11, so a car must be there.
    Advance(12.0);
    ASSERT_TRUE(Manager().carSpawned);
    Ref<GameObject> first = Manager().carSpawned;
    // Both ways of starting a spawn are tried while a car is present. The held car must stay the
    // same one, and the count of controllers shows that no second car was created and left
    // untracked.
    Manager().SpawnCars();
    Manager().StartSpawningCar();
    Advance(6.0);
    EXPECT_EQ(Manager().carSpawned.get(), first.get());
    EXPECT_EQ(engine.FindObjectsOfType<CarWashController>().size(), 1u);
}

TEST_F(CarWashRules, LeavingAtSpeedOneForTwoSecondsThenThree) {
    BuyCarWash();
    ASSERT_EQ(OpenShutter(), "");
    Advance(5.1);
    GameObject* car = CarInBay();
    ASSERT_NE(car, nullptr);
    auto* mover = car->GetComponent<rs::PathMover>();
    EXPECT_FLOAT_EQ(mover->speed, 1.0f);
    Manager().CarWashCompleteButtonPressed();
    // Measured from the button press, the checks fall at 1.55, 3.45 and 3.65 s. The car is on the
    // exit path by the first, still slow at the second and fast at the third, which fits a
    // departure at about 1.5 s and two slow seconds after it.
    Advance(1.55);
    EXPECT_EQ(mover->path.get(), Manager().carExitPath.get());
    EXPECT_FLOAT_EQ(mover->speed, 1.0f);
    Advance(1.9);
    EXPECT_FLOAT_EQ(mover->speed, 1.0f);
    Advance(0.2);
    EXPECT_FLOAT_EQ(mover->speed, 3.0f);
}

TEST_F(CarWashRules, ClosingTheShutterStopsNothing) {
    BuyCarWash();
    ASSERT_EQ(OpenShutter(), "");
    // The same interaction that opened the shutter closes it, before the first car is due.
    ASSERT_EQ(Interact("CarWashShutter"), "");
    EXPECT_FALSE(Manager().IsShutterOpened);
    EXPECT_EQ(Find("CarWashShutter")->GetComponent<CarWashShutterInteractable>()->interactionString, "Open Shutter");
    Advance(5.1);
    GameObject* car = CarInBay();
    ASSERT_NE(car, nullptr) << "the spawn scheduled by the opening still comes";
    Manager().CarWashCompleteButtonPressed();
    for (int i = 0; i < 6000 && Manager().carSpawned; ++i) Frame();
    // The wait starts once the first car has gone, and 11.1 s just exceeds the longest spawn
    // delay.
    Advance(11.1);
    EXPECT_TRUE(Manager().carSpawned) << "and cars keep coming";
}

class CarWashOpenedBefore : public CarWashTest {
protected:
    // The base preferences come first because they supply the coins for the purchase; this adds
    // the mark that the first opening leaves behind.
    void Prefs() override {
        CarWashTest::Prefs();
        rs::PlayerPrefs::SetInt("CarWashOpenedFirst", 1);
    }
};

TEST_F(CarWashOpenedBefore, NoCelebrationTheSecondTimeAnInstallOpens) {
    BuyCarWash();
    ASSERT_EQ(OpenShutter(), "");
    EXPECT_TRUE(Manager().IsShutterOpened);
    EXPECT_FALSE(Find("CelebrationsOnOpening")->activeSelf());
    EXPECT_FALSE(Hud().NotificationBar->activeSelf());
}

TEST_F(CarWashRules, JetPaintsInTwoSecondWindowsWithTenthSecondGaps) {
    BuyCarWash();
    ASSERT_EQ(TakeGun(), "");
    JetHitPainter& gate = *JetHitPainter::Instance;
    // Each entry holds the time of a change and the state the gate changed to.
    std::vector<std::pair<double, bool>> edges;
    bool last = gate.RaycastCheck;
    for (int i = 0; i < 300; ++i) {
        Frame();
        // The assignment inside the call both stores the new state in the entry and makes it the
        // value the next frame is compared with.
        if (gate.RaycastCheck != last) edges.emplace_back(GameTime(), last = gate.RaycastCheck);
    }
    // At 0.02 s a frame, 300 frames last 6 s. One cycle takes about 2.12 s, so at least two
    // openings and two closings fit in.
    ASSERT_GE(edges.size(), 4u);
    for (std::size_t i = 1; i < edges.size(); ++i) {
        const double span = edges[i].first - edges[i - 1].first;
        // The state stored at the earlier edge held for the whole span, so it decides which length
        // to expect. The tolerance is one frame plus a little rounding, as a change is seen only
        // at a frame.
        if (edges[i - 1].second) EXPECT_NEAR(span, 2.0, 0.021) << "open window";
        else EXPECT_NEAR(span, 0.1 + 0.02, 0.021) << "gap plus one frame";
    }
}

TEST_F(CarWashRules, RotateTwiceRestoresTheNozzleAndBothCopiesKeepTheirOwnToggle) {
    BuyCarWash();
    ASSERT_EQ(TakeGun(), "");
    Transform& nozzle = Handler().Rig()->GunParticle->transform();
    const glm::quat start = nozzle.localRotation;
    Handler().Gunrotate();
    EXPECT_TRUE(Handler().check1);
    // A quaternion and its negative are the same rotation, hence the absolute value. Below 0.99
    // the nozzle has turned by more than about 16 degrees.
    EXPECT_LT(std::abs(glm::dot(start, nozzle.localRotation)), 0.99f);
    Handler().Gunrotate();
    EXPECT_NEAR(std::abs(glm::dot(start, nozzle.localRotation)), 1.0f, 1e-5f);
    // Two turns have brought the handler's flag back to false. A turn through UIManager must flip
    // that object's flag alone, and the click after it must bring the nozzle back to its start.
    UIManager::Instance->Gunrotate();
    EXPECT_TRUE(UIManager::Instance->check1);
    EXPECT_FALSE(Handler().check1);
    Click("Gunrotate");
    EXPECT_NEAR(std::abs(glm::dot(start, nozzle.localRotation)), 1.0f, 1e-5f);
}

TEST_F(CarWashRules, WashButtonTogglesAndPuttingBackWhileSprayingStopsEverything) {
    BuyCarWash();
    ASSERT_EQ(TakeGun(), "");
    PlayerInfo& rig = *Handler().Rig();
    GameObject& wash = *Find("WashButton");
    Click("WashButton");
    EXPECT_TRUE(rig.particles->isPlaying());
    EXPECT_TRUE(Handler().WaterGunAudio->isPlaying());
    EXPECT_FLOAT_EQ(wash.transform().localScale.x, 1.3f);
    EXPECT_TRUE(wash.transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_TRUE(rig.particleHit->part->gameObject().activeSelf());

    // The gun goes back with the jet still on, so putting it back must itself undo what the wash
    // button switched on, including the button's enlarged look.
    Gun().GunPutBack();
    EXPECT_FALSE(Handler().waterSpray);
    EXPECT_FALSE(rig.particles->isPlaying());
    EXPECT_FALSE(Handler().WaterGunAudio->isPlaying());
    EXPECT_FLOAT_EQ(wash.transform().localScale.x, 1.0f);
    EXPECT_FALSE(wash.transform().GetChild(0)->gameObject().activeSelf());
    // The first, sixth and twelfth splash stand in for the whole set.
    for (auto* s : {rig.particleHit->part.get(), rig.particleHit->part6.get(), rig.particleHit->part12.get()})
        EXPECT_FALSE(s->gameObject().activeSelf());
    EXPECT_TRUE(Find("Player")->activeSelf());
    EXPECT_TRUE(Find("DummyGun")->activeSelf());
}

TEST_F(CarWashRules, WalkingOutWithTheGunRestoresThePlayerWhereTheWasherStood) {
    BuyCarWash();
    ASSERT_EQ(TakeGun(), "");
    Advance(0.5);
    EXPECT_FALSE(Hud().BlackOut->activeSelf()) << "the cover over the swap lifts";
    // Near the stand the put-back zone offers the button; away from it, not.
    Advance(0.1);
    EXPECT_TRUE(Hud().PowerGunPutBackButton->activeSelf());
    Washer().transform().SetPosition({29.0f, 0.0f, 3.0f});
    Advance(0.1);
    EXPECT_FALSE(Hud().PowerGunPutBackButton->activeSelf());
    EXPECT_TRUE(Gun().isPowerWashPlayer);

    const glm::vec3 outside{22.0f, 0.0f, 1.3f};
    // This position lies outside the wash area, while the one before was away from the stand but
    // still inside it.
    Washer().transform().SetPosition(outside);
    Advance(0.1);
    EXPECT_FALSE(Gun().isPowerWashPlayer);
    GameObject* player = Find("Player");
    EXPECT_TRUE(player->activeSelf());
    EXPECT_NEAR(glm::distance(player->transform().position(), outside), 0.0f, 0.05f);
    // The washer's root took the pose; its walker is back at the root.
    EXPECT_EQ(Washer().transform().localPosition, glm::vec3(0.0f));
    // The cover lifts on the station HUD as well: the washing HUD that shows it is gone.
    Advance(0.5);
    EXPECT_FALSE(Hud().BlackOut->activeSelf());

    // Walking out without the gun changes nothing.
    StandAt({27.0f, 0.0f, 0.0f});
    // The player crosses the same boundary on foot; leaving must swap the bodies back only in
    // washing mode.
    StandAt({20.0f, 0.0f, 0.0f});
    EXPECT_TRUE(player->activeSelf());
    EXPECT_FALSE(Find("PowerWasherPlayer")->activeSelf());
}

TEST_F(CarWashRules, PauseStopsTimeAndResumeRestartsIt) {
    rs::testing::ExpectLogLine("IsAd Loaded");
    // The washing screen's own pause, on a panel of its own.
    GameObject* panel = GameObject::Create("WashPause");
    panel->SetActive(false);
    UIManager& screen = *UIManager::Instance;
    screen.PausePanal = panel;
    screen.Pause();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    screen.Resume();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine.time().timeScale, 1.0f);

    // While washing at the station, Escape opens the station's pause menu and goes back.
    BuyCarWash();
    ASSERT_EQ(TakeGun(), "");
    // The key is held for one frame and released for the next, so that each call counts as a new
    // press.
    auto escape = [&] {
        engine.input().SetKey("escape", true);
        Frame();
        engine.input().SetKey("escape", false);
        Frame();
    };
    // Screens still open (the first-run objective) close first.
    for (int i = 0; i < 4 && !Find("PausePanel")->activeInHierarchy(); ++i) escape();
    EXPECT_TRUE(Find("PausePanel")->activeInHierarchy());
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    escape();
    EXPECT_FALSE(Find("PausePanel")->activeInHierarchy());
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_TRUE(Gun().isPowerWashPlayer);
}

// The splash sensors on their own: a car (tagged "Cars") ahead of the gun.
class SplashSensors : public rs::testing::EngineTest {
protected:
    UIManager* ui = nullptr;
    Particlehit* hit = nullptr;
    std::vector<rs::ParticleSystem*> parts;

    void SetUp() override {
        ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
        GameObject* car = GameObject::Create("Car");
        car->tag = "Cars";
        // The box is 1 deep, so its near face is at z = -2.5, well within the sensor length of 5
        // from the gun at z = 0.
        car->transform().localPosition = {0.0f, 1.0f, -3.0f};
        car->AddComponent<rs::BoxCollider>()->size = {6.0f, 2.0f, 1.0f};
        GameObject* gun = GameObject::Create("Gun");
        gun->transform().localPosition = {0.0f, 1.0f, 0.0f};
        hit = gun->AddComponent<Particlehit>();
        hit->SensorLenght = 5.0f;
        hit->Raycastobj1 = GameObject::Create("S1", gun);
        hit->Raycastobj2 = GameObject::Create("S2", gun);
        hit->Raycastobj3 = GameObject::Create("S3", gun);
        // Pointers to the fields let one loop fill all twelve, and parts keeps the same order.
        Ref<rs::ParticleSystem>* slots[] = {&hit->part, &hit->part2, &hit->part3, &hit->part4, &hit->part5, &hit->part6,
                                            &hit->part7, &hit->part8, &hit->part9, &hit->part10, &hit->part11, &hit->part12};
        for (auto* slot : slots) {
            auto* s = GameObject::Create("Splash")->AddComponent<rs::ParticleSystem>();
            *slot = s;
            parts.push_back(s);
        }
        engine.StepFrames(1);
    }
    int Playing() const {
        int n = 0;
        for (auto* s : parts) n += s->isPlaying();
        return n;
    }
};

TEST_F(SplashSensors, ModesChooseTheirSensorsAndGroups) {
    struct Case {
        int mode;
        int playing;
    } cases[] = {{1, 12}, {2, 8}, {3, 4}, {4, 2}, {7, 0}};
    for (const Case& c : cases) {
        // Mode 1 starts all twelve, so without this stop a later mode would be counted with
        // splashes left from the one before.
        for (auto* s : parts) s->Stop();
        ui->watermodeint = c.mode;
        engine.StepFrames(1);
        EXPECT_EQ(Playing(), c.playing) << "mode " << c.mode;
    }
    ui->watermodeint = 4;
    engine.StepFrames(1);
    EXPECT_TRUE(hit->part->isPlaying() && hit->part2->isPlaying());
    // The splash is moved to where the ray meets the car: centre -3 plus half the depth, 0.5.
    EXPECT_NEAR(hit->part->transform().position().z, -2.5f, 1e-3f);
}

TEST_F(SplashSensors, ModeOneStopsAllTwelveWhenTheThirdSensorHitsNothing) {
    ui->watermodeint = 1;
    engine.StepFrames(1);
    ASSERT_EQ(Playing(), 12);
    // The sensor is now at height 11, while the car's top is at 2. The other two still hit the
    // car, yet all twelve must stop.
    hit->Raycastobj3->transform().localPosition = {0.0f, 10.0f, 0.0f};  // above the car: its ray meets nothing
    engine.StepFrames(1);
    EXPECT_EQ(Playing(), 0);
    // A sensor meeting something that is not a car stops its own group only.
    ui->watermodeint = 3;
    engine.StepFrames(1);
    // The third sensor is still raised, so its miss does not matter in mode 3.
    ASSERT_EQ(Playing(), 4);
    GameObject* wall = GameObject::Create("Wall");
    // The wall's near face is at z = -0.9, so the rays meet it before the car, and it lacks the
    // "Cars" tag.
    wall->transform().localPosition = {0.0f, 1.0f, -1.0f};
    wall->AddComponent<rs::BoxCollider>()->size = {2.0f, 2.0f, 0.2f};
    engine.StepFrames(1);
    EXPECT_EQ(Playing(), 0);
}

}  // namespace
}  // namespace carwash_test
