// The computer's market on the real GamePlay scene: XP bands and locks, the order's
// arithmetic and payment, the delivery, and the car-wash purchase.
#include "mart_support.h"
#include "scenes/MartSettings.h"

namespace {

using mart_test::MartTest;

TEST(MartRules, SalePriceAddsATenthInWholeCoinsAndBandsUnlockLeadingItems) {
    // The tenth is cut to whole coins: 25 becomes 25 + 2 = 27, while 9 gains nothing.
    for (auto [price, sale] : {std::pair{25, 27}, {9, 9}, {10, 11}, {150, 165}}) EXPECT_EQ(ItemData::MarkedUp(price), sale) << price;
    // The pairs sit on both sides of each step: new bands begin at 50, 80, 121 and 201 XP, and the
    // last opens all 38 items passed in.
    for (auto [xp, unlocked] : {std::pair{0, 11}, {49, 11}, {50, 16}, {79, 16}, {80, 26}, {120, 26}, {121, 31}, {200, 31}, {201, 38}})
        EXPECT_EQ(ItemsList::UnlockedCount(xp, 38), unlocked) << "XP " << xp;
    // The true product is 4,000,000,000, more than an int holds, so the result stops at the
    // largest int.
    EXPECT_EQ(ItemsList::Product(2000000, 2000), std::numeric_limits<int>::max()) << "an order total saturates";
}

TEST(MartRules, ShippedItemsAreEnoughAndUniquelyNamed) {
    rs::LogCapture log;
    const MartSettings s = MartSettings::Load();
    EXPECT_GE(s.items.size(), 36u);
    EXPECT_EQ(log.CountLevel(rs::LogLevel::Warning), 0);
    std::set<std::string> names;
    // insert reports false for a name already in the set. Stock is saved under a key made from the
    // item's name, so two items of one name would share a count.
    for (const MartItem& item : s.items) EXPECT_TRUE(names.insert(item.name).second) << item.name;
}

class MartMenuTest : public MartTest {
protected:
    // An entry counts as unlocked when its Lock object is hidden.
    int Unlocked() {
        int n = 0;
        for (const Ref<ItemInfoDataUI>& e : List().ItemData) n += e->Lock->activeSelf() ? 0 : 1;
        return n;
    }
};

TEST_F(MartMenuTest, EntriesUnlockWithXpAndStayUnlocked) {
    EXPECT_EQ(Unlocked(), 11);
    OpenMarket();
    // Entries count from 0, so with 11 open at 0 XP, entry 11 is the first locked one.
    ClickEntry(11);
    EXPECT_TRUE(Hud().GainMoreXP->activeSelf()) << "a locked entry asks for more XP";
    EXPECT_FALSE(Entry(11).Selected->activeSelf());
    EXPECT_EQ(Entry(11).Lock->FindChild("Needs")->GetComponent<rs::Text>()->text, "Needs 50 XP");

    for (auto [xp, unlocked] : {std::pair{50, 16}, {120, 26}, {121, 31}, {200, 31}, {201, 38}}) {
        rs::PlayerPrefs::SetInt("XP", xp);
        // Changing the XP alone is not enough: the market is left and reopened so that the locks
        // are worked out again.
        ClickOn(Inventory().MarketMenu, "Back");
        Click("MarketButtonPressed");
        // The catalogue may hold fewer than 38 items, so the expected number is capped at its
        // size.
        EXPECT_EQ(Unlocked(), std::min<int>(unlocked, static_cast<int>(List().ItemData.size()))) << "XP " << xp;
    }
    rs::PlayerPrefs::SetInt("XP", 0);
    ClickOn(Inventory().MarketMenu, "Back");
    Click("MarketButtonPressed");
    EXPECT_EQ(Unlocked(), static_cast<int>(List().ItemData.size())) << "an entry once unlocked stays unlocked in the scene";
}

TEST_F(MartMenuTest, CustomersOnlyAskForItemsOfThePlayersBand) {
    Customers().MaxNumberOfCustomersCanSpawn = 1;
    CustomerController& c = NextCustomer();
    for (auto [xp, band] : {std::pair{49, 11}, {50, 16}, {120, 26}, {121, 31}, {201, 38}}) {
        rs::PlayerPrefs::SetInt("XP", xp);
        int highest = -1;
        // Were all 38 items equally likely, 300 draws would miss the last one about once in 3000
        // runs, so the highest index seen is a fair measure of the band.
        for (int draw = 0; draw < 300; ++draw) {
            c.GoToMarket();
            highest = std::max(highest, c.itemTOPurchase->itemIndex);
        }
        // Equality checks both sides: nothing beyond the band is asked for, and its last item can
        // be. At 50 XP, 16 items are open and the highest index is 15.
        EXPECT_EQ(highest, band - 1) << "XP " << xp;
    }
}

TEST_F(MartMenuTest, TheOrderAddsChargesAndIsPaidOnlyInFull) {
    OpenMarket();
    // The order takes its figures from these on-screen texts, so writing them here fixes the
    // arithmetic whatever the shipped prices are.
    Entry(0).itemPrice->text = "20";
    Entry(1).itemPrice->text = "50";
    List().PackagingCharges->text = "5";
    List().DeliveryCharges->text = "10";
    Order({0, 1});
    auto press = [&](int row, const char* button) {
        ASSERT_TRUE(Row(row).gameObject().FindChild(button)->GetComponent<rs::Button>()->Click());
        Frame();
    };
    press(1, "DecreaseQuantityButtonPressed");
    EXPECT_EQ(Row(1).quantity, 1) << "− at quantity 1 changes nothing";
    // Two presses make the quantity 3: 3 x 20 = 60 for the row, 60 + 50 = 110 for the items, and
    // 110 + 5 + 10 = 125 with the charges.
    press(0, "IncreaseQuantityButtonPressed");
    press(0, "IncreaseQuantityButtonPressed");
    EXPECT_EQ(Row(0).ItemPrice->text, "60");
    EXPECT_EQ(TextOf("TotalPriceItems"), "110");
    EXPECT_EQ(TextOf("GrossAmount"), "125");

    // One coin short of 125: the payment is refused whole, with no coins taken. With exactly 125
    // it goes through and leaves 0.
    rs::PlayerPrefs::SetInt("TotalCoins", 124);
    Click("PayButtonPressed");
    EXPECT_TRUE(Hud().NoCoinsDialog->activeSelf());
    EXPECT_EQ(Coins(), 124);
    EXPECT_TRUE(Inventory().itemsMenu->activeInHierarchy()) << "the summary stays";
    Hud().NoCoinsDialog->SetActive(false);
    rs::PlayerPrefs::SetInt("TotalCoins", 125);
    Click("PayButtonPressed");
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Inventory().DeliveryReadyScreen->activeInHierarchy());
}

TEST_F(MartMenuTest, GoingBackDropsThePickAndADeliveryAddsToTheStock) {
    // Written before the scene is loaded again, because the stock on the shelf is taken from the
    // saved value at load.
    rs::PlayerPrefs::SetInt("QuantityOf" + Item(2).itemNames, 4);
    ASSERT_TRUE(engine.scenes().LoadNow("GamePlay"));
    Frame();
    // Set after the load, since the scene just built has a forecourt of its own.
    Forecourt().MaxCarsToSpawn = 0;
    ASSERT_EQ(Item(2).AvailableQuantity, 4);

    OpenMarket();
    Order({0});
    Click("GoBackToMarketMenu");
    EXPECT_TRUE(Inventory().MarketMenu->activeInHierarchy());
    ClickEntry(0);  // unpicks the first choice
    Order({2});
    ASSERT_EQ(List().itemsToPurchaseData.size(), 1u) << "only the second pick is ordered";
    EXPECT_EQ(Row(0).itemIndex, 2);
    // Raises the quantity from 1 to 2, so the delivery brings 4 + 2 = 6.
    ASSERT_TRUE(Row(0).gameObject().FindChild("IncreaseQuantityButtonPressed")->GetComponent<rs::Button>()->Click());
    Frame();
    Click("PayButtonPressed");
    Advance(6.1);
    EXPECT_EQ(Item(0).AvailableQuantity, 0);
    EXPECT_EQ(Item(2).AvailableQuantity, 6) << "the 2 delivered join the 4 already on the shelf";
    EXPECT_EQ(rs::PlayerPrefs::GetInt("QuantityOf" + Item(2).itemNames), 6);
}

TEST_F(MartMenuTest, TheCarWashIsBoughtOnlyWithEnoughCoinsAndStaysBought) {
    GameObject* building = nullptr;
    // When the scene has no such building, an inactive one is made, so that the purchase has
    // something to switch on.
    if (!FindIfAny("CarWashEnvironment")) {
        engine.BeginBuild();
        building = engine.CreateObject("CarWashEnvironment");
        engine.EndBuild();
        building->SetActive(false);
    } else {
        building = Find("CarWashEnvironment");
    }
    rs::PlayerPrefs::SetInt("TotalCoins", 4999);
    OpenComputer();
    Click("ServicePurchasedOpen");
    EXPECT_TRUE(Inventory().CarWashScreen->activeInHierarchy());
    EXPECT_FALSE(Inventory().MainMenuObj->activeSelf()) << "the main screen's buttons would show through";
    // rfind with position 0 tests how the text begins.
    EXPECT_EQ(Inventory().ServicePurchaseNotifText->text.rfind("Sorry, you dont have enough coins", 0), 0u);
    EXPECT_TRUE(Inventory().VideoAdButtonForCarWash->gameObject().activeSelf());
    EXPECT_FALSE(Inventory().BuyBusinessButton->interactable);
    // Called directly, past the disabled button, to reach the check inside the purchase itself.
    Inventory().ServicePurchased(5000);
    EXPECT_EQ(Coins(), 4999) << "the purchase re-checks the balance";
    EXPECT_FALSE(building->activeSelf());

    rs::PlayerPrefs::SetInt("TotalCoins", 5000);
    // Leaving the screen and opening it again makes it judge the new balance; 5000 is exactly the
    // price.
    ClickOn(Inventory().CarWashScreen, "Back");
    EXPECT_TRUE(Inventory().MainMenuObj->activeSelf());
    Click("ServicePurchasedOpen");
    EXPECT_EQ(Inventory().ServicePurchaseNotifText->text, "Are you sure you want to buy this service for 5000 coins?");
    Click("BuyBusinessButton");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(rs::PlayerPrefs::GetInt("CarWashOpened"), 1);
    EXPECT_TRUE(building->activeSelf());
    EXPECT_EQ(Inventory().BusinessStatusText->text, "Purchased");
    EXPECT_FALSE(Inventory().BuyBusinessButton->gameObject().activeSelf());
}

}  // namespace
