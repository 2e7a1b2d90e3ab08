// A newcomer's first mart cycle on the real GamePlay scene: the computer, the market, an
// order paid and delivered onto the shelves, a customer served at the counter and one refused.
#include "mart_support.h"
#include "platform/ui/Image.h"

namespace {

using mart_test::MartTest;

// Counts by each model's own active flag, so a model still counts as shown when one of its parents
// is hidden.
int ShownModels(ItemData& item) {
    int shown = 0;
    for (const Ref<GameObject>& p : item.products) shown += p->activeSelf() ? 1 : 0;
    return shown;
}

TEST_F(MartTest, FirstRunOrdersStockServesACustomerAndRefusesTheNext) {
    // Capturing starts before the first step, so the check for warnings at the end covers the
    // whole cycle.
    rs::LogCapture log;
    ASSERT_EQ(Coins(), 500) << "a first run starts with 500 coins";
    for (int k = 0; k < static_cast<int>(List().items.size()); ++k) {
        ASSERT_EQ(Item(k).AvailableQuantity, 0);
        ASSERT_EQ(ShownModels(Item(k)), 0) << "no shelf model before any stock";
    }
    // With a limit of one, the last entry of the spawned list, which NextCustomer returns, can
    // only be the customer being followed, and nobody else competes for the counter.
    Customers().MaxNumberOfCustomersCanSpawn = 1;

    OpenMarket();
    EXPECT_TRUE(Tutorial().Hands[2]->activeSelf()) << "look, use and Market are three help steps";
    // Each picked entry becomes one purchase row in the order of picking, so Row(0) stands for
    // item 0 and Row(1) for item 1.
    Order({0, 1});
    ASSERT_EQ(List().itemsToPurchaseData.size(), 2u);
    EXPECT_TRUE(Inventory().itemsMenu->activeInHierarchy());
    EXPECT_FALSE(Inventory().MarketMenu->activeInHierarchy());
    // Two picks gave two more steps; that step points at Pay now that the summary is up.
    GameObject* step = Tutorial().Hands[4].get();
    ASSERT_TRUE(step->activeSelf());
    EXPECT_FALSE(step->FindChild("Aim0")->activeSelf()) << "the hint about Next waits for the market";
    EXPECT_TRUE(step->FindChild("Aim1")->activeSelf());
    // A row starts at a quantity of one, so two presses make it three; that is where the 3 in the
    // gross sum below comes from.
    ASSERT_TRUE(Row(0).gameObject().FindChild("IncreaseQuantityButtonPressed")->GetComponent<rs::Button>()->Click());
    ASSERT_TRUE(Row(0).gameObject().FindChild("IncreaseQuantityButtonPressed")->GetComponent<rs::Button>()->Click());
    Frame();
    // The charges are read off the screen instead of being fixed here, so the sum holds whatever
    // they are. Order has already waited 0.3 s for them to settle.
    const int charges = std::stoi(TextOf("PackagingCharges")) + std::stoi(TextOf("DeliveryCharges"));
    const int gross = 3 * Item(0).ItemPrice + Item(1).ItemPrice + charges;
    EXPECT_EQ(TextOf("GrossAmount"), std::to_string(gross)) << "the total follows the quantities";

    Click("PayButtonPressed");
    // The money goes when Pay is pressed, well before the goods arrive.
    EXPECT_EQ(Coins(), 500 - gross);
    EXPECT_TRUE(Inventory().DeliveryReadyScreen->activeInHierarchy());
    // The countdown lasts about 6 s. At 5.9 s it still shows its last second and the stock is
    // untouched; the further 0.2 s brings the time to 6.1 s and the goods land.
    Advance(5.9);
    EXPECT_EQ(Item(0).AvailableQuantity, 0) << "nothing lands before the countdown ends";
    EXPECT_EQ(TextOf("TimerText"), "1");
    Advance(0.2);
    EXPECT_EQ(Item(0).AvailableQuantity, 3);
    EXPECT_EQ(Item(1).AvailableQuantity, 1);
    // The stock is also saved under a key built from the item's name, so the saved count has to
    // follow the one in memory, here and again after the sale.
    EXPECT_EQ(rs::PlayerPrefs::GetInt("QuantityOf" + Item(0).itemNames), 3);
    EXPECT_EQ(ShownModels(Item(0)), 3) << "the shelf shows the stock as it lands";
    EXPECT_EQ(ShownModels(Item(1)), 1);
    EXPECT_EQ(Tutorial().NotifText->text, "Wait for the customers to come");
    EXPECT_FALSE(Hud().ComputerScreen->activeSelf()) << "a landed delivery closes the computer";

    // The first customer wants the stocked item: the counter shows it and the customer is excited.
    CustomerController& buyer = CustomerAtCounter(0);
    // CustomerAtCounter replaced whatever the customer had chosen with item 0, which has three in
    // stock, so a sale is certain to be on offer.
    EXPECT_EQ(Counter().currentCustomerServed.get(), &buyer);
    EXPECT_TRUE(Counter().SaleItemObjActivator->activeSelf());
    EXPECT_EQ(Counter().CurrentItemPurchase.get(), Counter().itemsAvailable[0].get());
    EXPECT_TRUE(Counter().CurrentItemPurchase->activeSelf());
    EXPECT_EQ(buyer.currentMood, CustomerController::CustomerState::Excited);
    EXPECT_EQ(buyer.MoodEmoji->sprite, Counter().ExcitedCustomer);
    EXPECT_EQ(Tutorial().NotifText->text, "Deal with customer by clicking on the item");

    // Both balances are read before the press, because the checks below measure only what this one
    // sale adds.
    const int coinsBefore = Coins(), xpBefore = Xp();
    const double soldAt = GameTime();
    // The player still stands behind the counter, where OpenMarket put them, so the item is within
    // reach without another move.
    ASSERT_EQ(Interact("SaleItemObjActivator"), "");
    EXPECT_TRUE(Find("Receipt")->activeInHierarchy());
    EXPECT_NE(Interact("SaleItemObjActivator"), "") << "a second press during the sale finds nothing to aim at";
    // The coins change at the last of the three delayed steps, and RunUntil looks once per frame,
    // so it stops on the frame the payment lands. The waits add up to 3 + 2 + 1.2 = 6.2 s, which
    // leaves room within the 10 s limit.
    ASSERT_TRUE(RunUntil(10.0, [&] { return Coins() != coinsBefore; }));
    // Each of the three delayed steps lands on the frame after its wait: 0.02 s steps.
    EXPECT_NEAR(GameTime() - soldAt, 6.2, 0.1) << "receipt 3 s, finished product 2 s, payment 1.2 s later";
    const int paid = Coins() - coinsBefore;
    // The customer pays the sale price plus an extra of 3 to 6 coins. At a sale price of 20, for
    // example, any payment from 23 to 26 passes.
    EXPECT_GE(paid, Item(0).SalePrice + 3);
    EXPECT_LE(paid, Item(0).SalePrice + 6);
    EXPECT_GE(Xp() - xpBefore, 2);
    EXPECT_LE(Xp() - xpBefore, 6);
    // Three were delivered and one was sold.
    EXPECT_EQ(Item(0).AvailableQuantity, 2);
    EXPECT_EQ(rs::PlayerPrefs::GetInt("QuantityOf" + Item(0).itemNames), 2);
    EXPECT_EQ(ShownModels(Item(0)), 3) << "a sale takes no model off the shelf";
    EXPECT_EQ(buyer.currentMood, CustomerController::CustomerState::Happy);
    EXPECT_EQ(Tutorial().NotifText->text, "Go Outside to serve Gas Customers");
    EXPECT_TRUE(Tutorial().GasStationPath->activeSelf());
    EXPECT_FALSE(Tutorial().MarketPath->activeSelf());
    EXPECT_FALSE(Counter().currentCustomerServed) << "the counter frees itself 1.2 s after the sale";

    // The next one wants an item that is not stocked: the counter offers the refusal.
    CustomerController& other = CustomerAtCounter(5);
    // Item 5 was not part of the order, so its stock is still zero and the mood stays neutral
    // instead of turning excited.
    EXPECT_EQ(other.currentMood, CustomerController::CustomerState::Neutral);
    EXPECT_TRUE(Counter().DealWithCustomerObj->activeSelf());
    EXPECT_FALSE(Counter().SaleItemObjActivator->activeSelf());
    ASSERT_EQ(Interact("DealWithCustomerObj"), "");
    EXPECT_TRUE(Hud().ItemNotAvailablePanel->activeSelf());
    EXPECT_TRUE(Counter().CounterCamera->activeSelf());
    EXPECT_EQ(Hud().itemName->text, Item(5).itemNames);
    EXPECT_EQ(Hud().itemPrice->text, std::to_string(Item(5).ItemPrice)) << "the stock price, not the sale price";
    // A refusal costs 2 to 6 XP. The sale has just earned at least 2, so the drop reaches 2 even
    // where the floor at zero cuts a larger penalty short.
    const int xpBeforeRefusal = Xp();
    Click("RefuseCustomerButtonPressed");
    EXPECT_GE(xpBeforeRefusal - Xp(), 2);
    EXPECT_LE(xpBeforeRefusal - Xp(), 6);
    EXPECT_EQ(other.currentMood, CustomerController::CustomerState::Angry);
    EXPECT_FALSE(Hud().ItemNotAvailablePanel->activeSelf());
    EXPECT_FALSE(Counter().CounterCamera->activeSelf());
    EXPECT_TRUE(Counter().CounterObj->activeSelf());
    EXPECT_EQ(Tutorial().NotifText->text, "Keep on adding items in your Inventory to serve more Customers");
    // The advice to add items is temporary: within 2.1 s the earlier notice about the gas
    // customers is back.
    Advance(2.1);
    EXPECT_EQ(Tutorial().NotifText->text, "Go Outside to serve Gas Customers");
    // Both leave by the exit spots and are removed there.
    EXPECT_TRUE(RunUntil(30.0, [&] { return FindObjectsOfType<CustomerController>(true).empty(); }));
    EXPECT_EQ(log.CountLevel(rs::LogLevel::Warning), 0) << "no empty reference or failed walk on the way";
}

// A customer who reached the counter while the order was on its way is not sent off with an
// OUT OF STOCK sign once the goods have landed.
TEST_F(MartTest, StockLandingWhileACustomerWaitsOffersTheSale) {
    Customers().MaxNumberOfCustomersCanSpawn = 1;
    // Nothing has been ordered yet, so item 0 is out of stock and the counter begins by offering
    // the refusal.
    CustomerController& waiting = CustomerAtCounter(0);
    ASSERT_TRUE(Counter().DealWithCustomerObj->activeSelf());

    OpenMarket();
    Order({0});
    Click("PayButtonPressed");
    // Just past the 6 s countdown, so the delivery lands while the customer is still waiting.
    Advance(6.1);
    ASSERT_EQ(Item(0).AvailableQuantity, 1);
    // The landing itself has to switch the counter from refusal to sale, since the customer has
    // already arrived and will not trigger it again.
    EXPECT_FALSE(Counter().DealWithCustomerObj->activeSelf());
    EXPECT_TRUE(Counter().SaleItemObjActivator->activeSelf());
    EXPECT_EQ(Counter().CurrentItemPurchase.get(), Counter().itemsAvailable[0].get());
    EXPECT_TRUE(Counter().CurrentItemPurchase->activeSelf());
    EXPECT_EQ(waiting.currentMood, CustomerController::CustomerState::Excited);

    StandBehindCounter();
    ASSERT_EQ(Interact("SaleItemObjActivator"), "");
    EXPECT_TRUE(RunUntil(8.0, [&] { return Item(0).AvailableQuantity == 0; })) << "the sale goes through";
}

TEST_F(MartTest, ARefusalNeverTakesXpBelowZero) {
    // One XP is less than the smallest penalty of 2, so any penalty would go negative without the
    // floor: 1 - 2 would give -1, and the result must be 0.
    rs::PlayerPrefs::SetInt("XP", 1);
    Customers().MaxNumberOfCustomersCanSpawn = 1;
    CustomerAtCounter(3);
    // No computer was opened in this test, so the player has to be placed within reach of the
    // counter here.
    StandBehindCounter();
    ASSERT_EQ(Interact("DealWithCustomerObj"), "");
    Click("RefuseCustomerButtonPressed");
    EXPECT_EQ(Xp(), 0);
}

}  // namespace
