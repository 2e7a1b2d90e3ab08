// The computer's fuel panel and the tanker delivery, in the real GamePlay scene.
#include "forecourt_support.h"

#include <vector>

#include "platform/paths/PathMover.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Slider.h"

namespace {

using forecourt_test::ForecourtTest;

class FuelSupplyTest : public ForecourtTest {
protected:
    void OpenFuelPanel() {
        Hud().ComputerScreen->SetActive(true);
        ASSERT_TRUE(ButtonNamed("FuelButtonPressed").Click());
        Frame();
        ASSERT_TRUE(FuelSupplyController::instance);
    }
    FuelSupplyController& Panel() { return *FuelSupplyController::instance; }
    void Click(const std::string& button) { ASSERT_TRUE(ButtonNamed(button).Click()); }
};

TEST(FuelPrice, SinglePrecisionChargePlusWholeLitres) {
    const std::pair<float, int> table[] = {{10, 14}, {20, 29}, {50, 72}, {100, 145}, {150, 217}, {200, 290}, {300, 435}, {400, 580}};
    for (auto [litres, price] : table) EXPECT_EQ(FuelSupplyController::PriceFor(litres), price) << litres << " L";
}

TEST_F(FuelSupplyTest, OpeningShowsTheStockAndStartsFromAHundredLitres) {
    rs::LogCapture log;
    OpenFuelPanel();
    EXPECT_EQ(log.Count(rs::LogLevel::Info, "On enable is caleed"), 1);
    EXPECT_EQ(TextOf("AddFuelText"), "100 L");
    EXPECT_EQ(TextOf("PriceToPay"), "Price To Pay: 145");
    EXPECT_EQ(TextOf("FuelAvailableText"), "30/500");
    EXPECT_FLOAT_EQ(Panel().FuelFillAmount->fillAmount, 30.0f / 500.0f);
    EXPECT_FLOAT_EQ(Panel().FuelToPurchase, 100.0f);

    // A preset changes the purchase but not the chosen amount; reopening resets both.
    Click("FuelSetButtonPressed (2)");
    EXPECT_EQ(TextOf("PriceToPay"), "Price To Pay: 290");
    EXPECT_EQ(TextOf("AddFuelText"), "100 L");
    EXPECT_EQ(TextOf("FuelAvailableText"), "230/500");
    Hud().ComputerScreen->SetActive(false);
    OpenFuelPanel();
    EXPECT_EQ(TextOf("PriceToPay"), "Price To Pay: 145");
    EXPECT_FLOAT_EQ(Panel().FuelToPurchase, 100.0f);
}

TEST_F(FuelSupplyTest, PlusStopsAtFourHundredAndMinusAtTen) {
    OpenFuelPanel();
    for (int i = 0; i < 30; ++i) Click("AddMoreFuel");
    EXPECT_EQ(TextOf("AddFuelText"), "400 L");
    Click("AddMoreFuel");
    EXPECT_EQ(Panel().amount(), 400);
    EXPECT_EQ(TextOf("PriceToPay"), "Price To Pay: 580");
    for (int i = 0; i < 39; ++i) Click("Minus");
    EXPECT_EQ(TextOf("AddFuelText"), "10 L");
    Panel().FuelSetButtonPressed(50);
    Click("Minus");  // still reprices from the kept amount
    EXPECT_EQ(Panel().amount(), 10);
    EXPECT_FLOAT_EQ(Panel().FuelToPurchase, 10.0f);
    EXPECT_EQ(TextOf("PriceToPay"), "Price To Pay: 14");
}

struct PurchaseCase {
    int coins;
    bool buys;
};
void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.coins << " coins"; }

class FuelPurchaseTest : public FuelSupplyTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(FuelPurchaseTest, AHundredLitresCost145Coins) {
    const PurchaseCase c = GetParam();
    rs::PlayerPrefs::SetInt("TotalCoins", c.coins);
    OpenFuelPanel();
    Click("RefillButton");
    EXPECT_EQ(rs::PlayerPrefs::GetInt("TotalCoins"), c.buys ? c.coins - 145 : c.coins);
    EXPECT_FLOAT_EQ(rs::PlayerPrefs::GetFloat("TotalFuel"), c.buys ? 130.0f : 30.0f);
    EXPECT_EQ(Hud().NoCoinsDialog->activeSelf(), !c.buys);
    EXPECT_EQ(Find("oilTanker")->activeSelf(), c.buys);
    EXPECT_EQ(Find("InProgressNotif")->activeSelf(), c.buys);
    EXPECT_EQ(ButtonNamed("RefillButton").interactable, !c.buys);
}

INSTANTIATE_TEST_SUITE_P(Coins, FuelPurchaseTest, ::testing::Values(PurchaseCase{145, true}, PurchaseCase{144, false}));

TEST_F(FuelSupplyTest, LitresBoughtAreSoldBeforeTheTankerArrives) {
    rs::PlayerPrefs::SetFloat("TotalFuel", 10.0f);
    OpenFuelPanel();
    Click("RefillButton");
    Hud().ComputerScreen->SetActive(false);
    ASSERT_FLOAT_EQ(rs::PlayerPrefs::GetFloat("TotalFuel"), 110.0f);
    CarAtPump(20.0f);
    ASSERT_FALSE(Hud().FuelRefillingScreen->activeSelf()) << "the tanker came first";
    TakeNozzleAndUseTank();
    EXPECT_FALSE(Hud().NotEnoughGasScreen->activeSelf());
    EXPECT_TRUE(Hud().CarFuelManagerPanel->activeSelf());
}

TEST_F(FuelSupplyTest, TheDeliveryBarIsFullWhenTheStockIsEmptyAsTheTankerArrives) {
    OpenFuelPanel();
    Click("RefillButton");
    Hud().ComputerScreen->SetActive(false);
    // The bought litres are sold before the tanker comes.
    rs::PlayerPrefs::SetFloat("TotalFuel", 0.0f);
    for (int i = 0; i < 20000 && !Hud().FuelRefillingScreen->activeSelf(); ++i) Frame();
    ASSERT_TRUE(Hud().FuelRefillingScreen->activeSelf());
    const rs::FillImage& bar = *Find("fill")->GetComponent<rs::FillImage>();
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(bar.fillAmount, 1.0f) << "frame " << i;
        Frame();
    }
}

TEST_F(FuelSupplyTest, DeliveryRunsAHundredStepsThenAsksForAnAdAndTheRatePrompt) {
    OpenFuelPanel();
    Click("RefillButton");
    Hud().ComputerScreen->SetActive(false);
    rs::Slider& progress = *Find("progress")->GetComponent<rs::Slider>();
    for (int i = 0; i < 20000 && !Hud().FuelRefillingScreen->activeSelf(); ++i) Frame();
    ASSERT_TRUE(Hud().FuelRefillingScreen->activeSelf());
    const double start = GameTime();
    EXPECT_FALSE(Hud().PlayerControls->activeSelf());
    EXPECT_FALSE(Find("Player")->activeSelf());
    EXPECT_TRUE(Find("Cam")->activeSelf());
    EXPECT_TRUE(Find("pipes")->activeSelf());

    // "0%" is written on arrival and replaced by "1 %" within the same call, as the routine's
    // first step runs at once. Fine frames keep the 0.07 s waits from rounding up to frames.
    std::vector<std::string> seen{TextOf("porgressPerc")};
    while (Hud().FuelRefillingScreen->activeSelf() && GameTime() - start < 10.0) {
        engine.StepFrames(1, 0.001);
        if (seen.back() != TextOf("porgressPerc")) seen.push_back(TextOf("porgressPerc"));
    }
    const double ended = GameTime();
    EXPECT_NEAR(ended - start, 7.0, 0.05);
    ASSERT_EQ(seen.size(), 100u);
    for (int p = 1; p <= 100; ++p) EXPECT_EQ(seen[static_cast<std::size_t>(p - 1)], std::to_string(p) + " %");
    EXPECT_FLOAT_EQ(progress.value(), 100.0f);
    EXPECT_TRUE(Hud().PlayerControls->activeSelf());
    EXPECT_TRUE(Find("Player")->activeSelf());
    EXPECT_FALSE(Find("oilTanker")->activeSelf());
    EXPECT_FALSE(Find("InProgressNotif")->activeSelf());
    EXPECT_TRUE(ButtonNamed("RefillButton").interactable);
    EXPECT_EQ(TextOf("FuelAvailable"), "130");

    // The interstitial request reaches a network.
    rs::LogCapture log;
    Advance(0.45);
    EXPECT_EQ(InterstitialRequests(log), 0);
    Advance(0.1);
    EXPECT_EQ(InterstitialRequests(log), 1);
    Advance(1.85);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
    Advance(0.2);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.001f);
    EXPECT_NE(Find("RateUsDialog"), nullptr);
}

}  // namespace

// A fill that completes while the tanker delivers leaves the walker parked under the delivery
// screen; the delivery's end gives it back.
TEST_F(FuelSupplyTest, AFillCompletedDuringADeliveryGivesTheWalkerBackWhenTheDeliveryEnds) {
    OpenFuelPanel();
    Click("RefillButton");
    Hud().ComputerScreen->SetActive(false);
    // Held up a moment short of the station's tank.
    auto& truck = *Find("oilTanker")->GetComponent<rs::PathMover>();
    for (int i = 0; i < 20000 && truck.remainingDistance() > 1.0f; ++i) Frame();
    truck.Stop();
    CarAtPump(5.0f);
    TakeNozzleAndUseTank();
    PressFill();
    for (int i = 0; i < 2000 && !Hud().ItemSoldPanel->activeSelf(); ++i) Frame();
    ReleaseFill();
    ASSERT_TRUE(Hud().ItemSoldPanel->activeSelf());
    // The tanker pulls in as the payment shows; the fuelling completes 2.5 s later.
    truck.Resume();
    for (int i = 0; i < 20000 && !Hud().FuelRefillingScreen->activeSelf(); ++i) Frame();
    ASSERT_TRUE(Hud().FuelRefillingScreen->activeSelf());
    ASSERT_TRUE(Hud().CarFuelManagerPanel->activeSelf()) << "the fuelling completed before the tanker came";
    for (int i = 0; i < 20000 && Hud().CarFuelManagerPanel->activeSelf(); ++i) Frame();
    EXPECT_TRUE(Hud().FuelRefillingScreen->activeSelf());
    EXPECT_FALSE(Find("Player")->activeSelf()) << "the walker woke under the delivery screen";
    EXPECT_FALSE(Hud().PlayerControls->activeSelf());

    for (int i = 0; i < 20000 && Hud().FuelRefillingScreen->activeSelf(); ++i) Frame();
    EXPECT_TRUE(Find("Player")->activeSelf());
    EXPECT_TRUE(Hud().PlayerControls->activeSelf());
    EXPECT_TRUE(Hud().ZELL_UI->activeSelf());
}

// A delivery that arrives while a car is being filled hands the fill screen back as it found
// it: the walker stays parked and the held fill button still fills and pays.
TEST_F(FuelSupplyTest, ADeliveryArrivingMidFillLeavesTheFillScreenWorking) {
    OpenFuelPanel();
    Click("RefillButton");
    Hud().ComputerScreen->SetActive(false);
    // Held up on the road until the car is at the pump and the fill screen is up.
    auto& truck = *Find("oilTanker")->GetComponent<rs::PathMover>();
    truck.Stop();
    CarAtPump(20.0f);
    TakeNozzleAndUseTank();
    ASSERT_TRUE(Hud().CarFuelManagerPanel->activeSelf());
    truck.Resume();

    for (int i = 0; i < 20000 && !Hud().FuelRefillingScreen->activeSelf(); ++i) Frame();
    ASSERT_TRUE(Hud().FuelRefillingScreen->activeSelf());
    for (int i = 0; i < 20000 && Hud().FuelRefillingScreen->activeSelf(); ++i) Frame();
    ASSERT_FALSE(Hud().FuelRefillingScreen->activeSelf());

    EXPECT_TRUE(Hud().CarFuelManagerPanel->activeSelf());
    EXPECT_TRUE(Find("GasNozzleCamera")->activeSelf());
    EXPECT_FALSE(Find("Player")->activeSelf()) << "the walker woke under the fill screen";
    EXPECT_FALSE(Hud().PlayerControls->activeSelf());
    EXPECT_FALSE(Hud().ZELL_UI->activeSelf());
    EXPECT_FALSE(engine.input().cursorLocked) << "the cursor must stay free to reach the fill button";

    // The ad and the rate prompt that follow a delivery, answered as a player would.
    Advance(3.0);
    if (GameObject* rate = FindIfAny("RateUsDialog"); rate && rate->activeInHierarchy()) {
        rate->SetActive(false);
        engine.time().timeScale = 1.0f;
    }
    PressFill();
    for (int i = 0; i < 2000 && !Hud().ItemSoldPanel->activeSelf(); ++i) Frame();
    ReleaseFill();
    EXPECT_TRUE(Hud().ItemSoldPanel->activeSelf()) << "the fill button did nothing after the delivery";
}
