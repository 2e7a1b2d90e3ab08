// End-to-end fuelling in the real GamePlay scene: arrival, nozzle, tank, fill button,
// payment, completion, patience and stock checks.
#include "forecourt_support.h"
#include "log_expectations_support.h"

#include "platform/anim/Animator.h"
#include "platform/interaction/Interactable.h"
#include "platform/paths/PathMover.h"
#include "platform/ui/Image.h"
#include "platform/ui/FillImage.h"

namespace {

using forecourt_test::ForecourtTest;

// One car is followed from spawn to exit, and each phase starts from the state the one before
// left, so the blocks can't be reordered. Timed effects are checked just before and just after
// they are due, which catches one that comes early as well as one that never comes.
TEST_F(ForecourtTest, FullFuellingOfATwentyLitreCar) {
    const int coinsBefore = rs::PlayerPrefs::GetInt("TotalCoins");
    const float fuelBefore = rs::PlayerPrefs::GetFloat("TotalFuel");
    EXPECT_EQ(coinsBefore, 500);
    EXPECT_FLOAT_EQ(fuelBefore, 30.0f);
    ASSERT_EQ(TextOf("FuelAvailable"), "30 L");

    // The first wave comes 8 s of game time after the scene starts.
    while (GameTime() < 7.9) Frame();
    EXPECT_TRUE(Forecourt().CarsSpawned.empty());
    // The clock stands near 7.9 s before this call and near 8 s after it, so the helper itself
    // runs frames until the first wave has brought the car.
    CarFuelDemand& car = SpawnCar(20.0f);
    EXPECT_NEAR(GameTime(), 8.0, 0.05);

    // The frame cap turns a car that never reaches the pump into a failed assertion below instead
    // of an endless loop.
    for (int i = 0; i < 6000 && !Forecourt().currentCarServing; ++i) Frame();
    ASSERT_EQ(Forecourt().currentCarServing.get(), &car);
    EXPECT_NEAR(glm::distance(car.transform().position(), glm::vec3(0.0f, 0.0f, -8.0f)), 0.0f, 1e-3f);
    EXPECT_TRUE(car.CarFuelTankCover->GetBool("Open"));
    EXPECT_TRUE(Find("FuelTankForCars_Interactable")->activeSelf());
    // The needle starts at 94 for no demand and falls 2.35 per litre, so 20 L gives 94 - 47 = 47.
    EXPECT_FLOAT_EQ(Forecourt().FuelDemandNeedleAngle, 20.0f * -2.35f + 94.0f);
    EXPECT_EQ(car.PriceToPay, 100);

    // The tank without the nozzle only asks for it.
    WalkToPump();
    ASSERT_EQ(Interact("FuelTankForCars_Interactable"), "");
    EXPECT_EQ(Find("FuelTankForCars_Interactable")->GetComponent<rs::Interactable>()->interactionString,
              "Pick up the Gas Nozzle First");
    EXPECT_TRUE(Find("Player")->activeSelf());

    ASSERT_EQ(Interact("GasNozzle"), "");
    EXPECT_FALSE(Find("GasNozzlePipe")->activeSelf());
    EXPECT_TRUE(Find("GasNozzlePutBack")->activeSelf());
    ASSERT_EQ(Interact("FuelTankForCars_Interactable"), "");
    EXPECT_FALSE(Find("Player")->activeSelf());
    EXPECT_FALSE(Hud().PlayerControls->activeSelf());
    EXPECT_TRUE(Hud().CarFuelManagerPanel->activeSelf());
    EXPECT_TRUE(Find("GasNozzleCamera")->activeSelf());
    EXPECT_TRUE(Find("GasNozzleDummy")->activeSelf());
    EXPECT_TRUE(Find("GasNozzlePipe")->activeSelf());
    EXPECT_TRUE(car.StopTimer);
    EXPECT_EQ(rs::PlayerPrefs::GetInt("ShowTutorial"), 0);

    PressFill();
    while (counter->metAtHeldStep < 0 && counter->heldSteps < 400) Frame();
    // Each held step adds 5 to currentValue, so 320 steps make 1600, which is 80 per litre for
    // this 20 L demand. The cap of 400 steps in the loop leaves room to overshoot, and a missed
    // meeting then shows up here as -1.
    EXPECT_EQ(counter->metAtHeldStep, 320);
    EXPECT_EQ(Forecourt().currentValue, 1600);
    // The button is let go before the payment is due, so the payment and the booking must both run
    // on without it.
    ReleaseFill();

    // Paid 0.5 s after the needles meet; the stock is booked 2.5 s after that.
    Advance(0.45);
    EXPECT_EQ(rs::PlayerPrefs::GetInt("TotalCoins"), coinsBefore);
    Advance(0.1);
    const int paid = rs::PlayerPrefs::GetInt("TotalCoins") - coinsBefore;
    // The price is 100, so 3 to 6 coins come on top. The amount is checked as a range, as is the
    // XP.
    EXPECT_GE(paid, 103);
    EXPECT_LE(paid, 106);
    const int xp = rs::PlayerPrefs::GetInt("XP");
    EXPECT_GE(xp, 2);
    EXPECT_LE(xp, 6);
    // This brings the clock to 2.95 s after the needles met, just short of the booking at 3.0 s.
    // The next 0.1 s crosses it. Tests that only need the finished state advance 3.1 s in one go.
    Advance(2.4);
    EXPECT_FLOAT_EQ(rs::PlayerPrefs::GetFloat("TotalFuel"), fuelBefore);
    Advance(0.1);
    EXPECT_FLOAT_EQ(rs::PlayerPrefs::GetFloat("TotalFuel"), fuelBefore - 20.0f);
    EXPECT_EQ(TextOf("FuelAvailable"), "10 L");

    EXPECT_TRUE(Find("Player")->activeSelf());
    EXPECT_TRUE(Hud().PlayerControls->activeSelf());
    EXPECT_FALSE(Hud().CarFuelManagerPanel->activeSelf());
    EXPECT_FALSE(Find("GasNozzleCamera")->activeSelf());
    EXPECT_FALSE(Find("FuelTankForCars_Interactable")->activeSelf());
    // The car is no longer present to the station, yet its object still exists: the cover and the
    // game object are read from it just below.
    EXPECT_FALSE(Present(car));
    EXPECT_FALSE(Forecourt().currentCarServing);
    EXPECT_FALSE(car.CarFuelTankCover->GetBool("Open"));

    // It drives out along the exit path and is gone shortly after its end.
    Ref<GameObject> leaving(&car.gameObject());
    ASSERT_EQ(leaving->GetComponent<rs::PathMover>()->path, Forecourt().carExitPath);
    // The Ref turns false once the object is destroyed, which ends the loop. The plain car
    // reference dangles from then on and must not be used.
    for (int i = 0; i < 3000 && leaving; ++i) Frame();
    EXPECT_FALSE(leaving);
}

// A piece of the filling view that is gone by the end costs only that piece: the player gets
// the view and the controls back, the car pays and leaves.
TEST_F(ForecourtTest, APieceGoneMidFillStillGivesThePlayerBackTheControls) {
    // Registered before the piece is destroyed, so the line is already expected when the
    // completion logs it.
    rs::testing::ExpectLogLine("GasNozzleDummy is missing when the fuelling completes");
    const float fuelBefore = rs::PlayerPrefs::GetFloat("TotalFuel");
    CarFuelDemand& car = CarAtPump(20.0f);
    TakeNozzleAndUseTank();
    ASSERT_FALSE(Find("Player")->activeSelf());
    // Removed after the filling view has opened and before the fill starts, so the completion is
    // what finds it gone.
    engine.DestroyImmediate(Find("GasNozzleDummy"));

    PressFill();
    while (counter->metAtHeldStep < 0 && counter->heldSteps < 400) Frame();
    ReleaseFill();
    Advance(3.1);

    EXPECT_TRUE(Find("Player")->activeSelf());
    EXPECT_TRUE(Hud().PlayerControls->activeSelf());
    EXPECT_TRUE(Hud().ZELL_UI->activeSelf());
    EXPECT_FALSE(Hud().CarFuelManagerPanel->activeSelf());
    EXPECT_FALSE(Find("GasNozzleCamera")->activeSelf());
    EXPECT_FLOAT_EQ(rs::PlayerPrefs::GetFloat("TotalFuel"), fuelBefore - 20.0f);
    EXPECT_FALSE(Present(car));
}

TEST_F(ForecourtTest, ReleasingAndPressingTheFillButtonLosesAndDoublesNothing) {
    CarAtPump(20.0f);
    TakeNozzleAndUseTank();
    // Holds of uneven lengths, with pauses (and repeated presses) between them.
    const int holds[] = {1, 7, 16, 3, 40, 2, 100, 33};
    // The holds add up to 202 frames. At one step per frame that is 1010 of the 1600 needed, which
    // leaves the rest to the final hold after the loop.
    for (int frames : holds) {
        PressFill();
        // A second press without a release between. If it started another fill alongside the
        // first, currentValue would outrun five per held step and the check at the end of the
        // round would fail.
        ButtonNamed("OnFillFuelButtonPressed").Press();
        for (int i = 0; i < frames && counter->metAtHeldStep < 0; ++i) Frame();
        ReleaseFill();
        const int value = Forecourt().currentValue;
        Advance(0.3);
        EXPECT_EQ(Forecourt().currentValue, value) << "moved while released";
        EXPECT_EQ(value, counter->heldSteps * 5);
    }
    PressFill();
    while (counter->metAtHeldStep < 0 && counter->heldSteps < 400) Frame();
    ReleaseFill();
    // The same totals as one unbroken hold: pauses neither drop a step nor add one.
    EXPECT_EQ(counter->metAtHeldStep, 320);
    EXPECT_EQ(Forecourt().currentValue, 1600);
}

TEST_F(ForecourtTest, PatienceRunsOutInRealSecondsWhileARateUsDialogSlowsTheGame) {
    CarFuelDemand& car = CarAtPump(20.0f);
    car.currentWaitTime = 30;
    const int coins = rs::PlayerPrefs::GetInt("TotalCoins");
    Hud().showRateUsDialog();
    ASSERT_FLOAT_EQ(engine.time().timeScale, 0.001f);
    const double gameStart = GameTime();
    // Advance counts real seconds here. At a time scale of 0.001 the 30.5 s waited in all come to
    // about 0.03 s of game time, so patience counted in game time would hardly have moved.
    Advance(29.5);
    EXPECT_EQ(Forecourt().currentCarServing.get(), &car);
    Advance(1.0);
    EXPECT_FALSE(Forecourt().currentCarServing);
    EXPECT_FALSE(Present(car));
    EXPECT_FALSE(Find("FuelTankForCars_Interactable")->activeSelf());
    EXPECT_FALSE(car.TimerObj->activeSelf());
    EXPECT_FALSE(car.CarFuelTankCover->GetBool("Open"));
    int faces = 0;
    for (const Ref<GameObject>& face : car.AngryEmoji) faces += face->activeSelf() ? 1 : 0;
    EXPECT_EQ(faces, 1);
    EXPECT_EQ(rs::PlayerPrefs::GetInt("TotalCoins"), coins);
    EXPECT_LT(GameTime() - gameStart, 0.1);
}

TEST_F(ForecourtTest, FillingBegunOneSecondBeforeTheEndSavesTheCar) {
    CarFuelDemand& car = CarAtPump(20.0f);
    car.currentWaitTime = 30;
    Advance(28.9);
    // Read before the nozzle is fetched, so the equality at the end also requires that the gauge
    // doesn't move on the way to the tank.
    const float gauge = car.timer->fillAmount;
    TakeNozzleAndUseTank();
    // Without the stopped timer this would reach at least 33.9 s, well past the 30 s of patience.
    Advance(5.0);
    EXPECT_EQ(Forecourt().currentCarServing.get(), &car);
    EXPECT_TRUE(Present(car));
    for (const Ref<GameObject>& face : car.AngryEmoji) EXPECT_FALSE(face->activeSelf());
    EXPECT_FLOAT_EQ(car.timer->fillAmount, gauge);
}

TEST_F(ForecourtTest, NozzleStaysWithinThreeUnitsOfThePumpAndHangsBackOnItsSpot) {
    const glm::vec3 rest = Find("GasNozzlePositionInital")->transform().position();
    WalkToPump();
    ASSERT_EQ(Interact("GasNozzle"), "");
    ASSERT_TRUE(Zell().heldObject);

    // Walking off with it: past 3 units it snaps back to the pump.
    Find("Player")->transform().SetPosition({1.0f, 0.0f, -10.0f});
    Frame();
    Frame();
    EXPECT_FALSE(Zell().heldObject);
    EXPECT_NEAR(glm::distance(Find("GasNozzle")->transform().position(), rest), 0.0f, 1e-4f);
    EXPECT_TRUE(Find("GasNozzlePipe")->activeSelf());
    EXPECT_FALSE(Find("GasNozzlePutBack")->activeSelf());

    // The second way home, hanging the nozzle up by hand, must end in the same state as the snap
    // back.
    WalkToPump();
    ASSERT_EQ(Interact("GasNozzle"), "");
    ASSERT_EQ(Interact("GasNozzlePutBack"), "");
    EXPECT_FALSE(Zell().heldObject);
    EXPECT_NEAR(glm::distance(Find("GasNozzle")->transform().position(), rest), 0.0f, 1e-4f);
    EXPECT_TRUE(Find("GasNozzlePipe")->activeSelf());
    EXPECT_FALSE(Find("GasNozzlePutBack")->activeSelf());
}

TEST_F(ForecourtTest, EveryThirdFuellingAsksForAnInterstitial) {
    // Enough stock for all three fuellings, so none is refused for lack of fuel.
    rs::PlayerPrefs::SetFloat("TotalFuel", 1000.0f);
    for (int served = 1; served <= 3; ++served) {
        for (int i = 0; i < 20000 && !Forecourt().currentCarServing; ++i) Frame();
        ASSERT_TRUE(Forecourt().currentCarServing) << "no car for fuelling " << served;
        CarFuelDemand& car = *Forecourt().currentCarServing;
        car.CurrentFuelDemand = 5.0f;
        // The demand was changed after the car arrived, so the needle has to be set again or it
        // would still show the old demand.
        Forecourt().SetFuelNeedle();
        // A new capture each round, so the count covers this fuelling alone.
        rs::LogCapture log;
        TakeNozzleAndUseTank();
        PressFill();
        while (counter->metAtHeldStep < 0 && counter->heldSteps < 400) Frame();
        ReleaseFill();
        // Without this reset the next round's fill loop would see the old meeting and end before
        // running a frame. The step count is cleared too, as it would otherwise eat into the cap
        // of 400.
        counter->metAtHeldStep = -1;
        counter->heldSteps = 0;
        Advance(3.1);
        EXPECT_FALSE(Present(car));
        EXPECT_EQ(InterstitialRequests(log), served == 3 ? 1 : 0) << "fuelling " << served;
        // The filling needle keeps the colour it took when the needles first met.
        EXPECT_EQ(Forecourt().FuelFillingNeedle->transform().GetChild(0)->gameObject().GetComponent<rs::Image>()->color,
                  glm::vec4(1.0f, 0.92156863f, 0.015686275f, 1.0f));
    }
}

struct StockCase {
    float stock;
    bool fills;
};
// googletest finds this by argument-dependent lookup and uses it to describe the parameter in its
// output.
void PrintTo(const StockCase& c, std::ostream* os) { *os << c.stock << " L in stock"; }

class ForecourtStockTest : public ForecourtTest, public ::testing::WithParamInterface<StockCase> {};

TEST_P(ForecourtStockTest, StockAgainstATwentyLitreDemand) {
    const StockCase c = GetParam();
    rs::PlayerPrefs::SetFloat("TotalFuel", c.stock);
    CarAtPump(20.0f);
    WalkToPump();
    ASSERT_EQ(Interact("GasNozzle"), "");
    ASSERT_EQ(Interact("FuelTankForCars_Interactable"), "");
    // Refusal and filling are exact opposites: a refused player stays active with the nozzle in
    // hand, an accepted one is parked and the hand is empty.
    EXPECT_EQ(Hud().NotEnoughGasScreen->activeSelf(), !c.fills);
    EXPECT_EQ(Find("Player")->activeSelf(), !c.fills);
    EXPECT_EQ(static_cast<bool>(Zell().heldObject), !c.fills);
    if (!c.fills) return;
    PressFill();
    while (counter->metAtHeldStep < 0 && counter->heldSteps < 400) Frame();
    ReleaseFill();
    Advance(3.1);
    EXPECT_FLOAT_EQ(rs::PlayerPrefs::GetFloat("TotalFuel"), 0.0f);
    EXPECT_EQ(TextOf("FuelAvailable"), "0 L");
}

// The two sides of the limit for a 20 L demand: half a litre short is refused, while an exact
// match is accepted and empties the stock to 0.
INSTANTIATE_TEST_SUITE_P(Stock, ForecourtStockTest, ::testing::Values(StockCase{19.5f, false}, StockCase{20.0f, true}));

}  // namespace
