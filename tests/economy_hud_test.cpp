/*
 * Exercises the station's on-screen interface in a running scene: the typed objective,
 * notifications, dialogs, the in-game computer and the rewarded video. Tests press real buttons
 * found by name and then read labels, active flags, the time scale and PlayerPrefs. PlayerPrefs
 * outlive a scene reload, so they decide what a later start shows, and some tests write them
 * directly to set up a state. The final test needs no station and checks how the HUD settings file
 * falls back.
 */
#include <fstream>

#include "economy/RateUsButtonsHandler.h"
#include "economy_station_support.h"
#include "log_expectations_support.h"
#include "platform/ads/AdRuntime.h"
#include "platform/device/Device.h"
#include "scenes/AdObjects.h"

namespace {

using rs::testing::StationTest;

class HudTest : public StationTest {
protected:
    // Finds the dialogs through their button handlers, since each prompt creates a new object. The
    // pointers are raw, so a test that destroys a dialog has to hold it in a Ref.
    std::vector<GameObject*> RateUsDialogs() {
        std::vector<GameObject*> out;
        for (RateUsButtonsHandler* h : FindObjectsOfType<RateUsButtonsHandler>()) out.push_back(&h->gameObject());
        return out;
    }
};

TEST_F(HudTest, FirstRunTypesTheObjectiveInRealTimeOncePerInstall) {
    OpenStation();
    const std::string objective = ui().ObjectiveString;
    // The typing check below expects at least 10 characters after half a second, so the text has
    // to be longer than that.
    ASSERT_GT(objective.size(), 10u);
    EXPECT_TRUE(ui().Objective->activeSelf());
    // The first start has already stored the flag, even though the typing is far from finished.
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTime", 0), 1);
    EXPECT_EQ(TextOf(ui().ObjectiveText), objective.substr(0, 1)) << "the first character comes at once";

    // A rate-us prompt slows game time to a crawl; typing goes on at 20 characters a second.
    ui().showRateUsDialog();
    ASSERT_FLOAT_EQ(engine.time().timeScale, 0.001f);
    // Half a second at 20 characters a second adds 10 to the first one, so 11, with one either way
    // for frame timing. In game time only 0.0005 s pass, and the text would stand still.
    engine.AdvanceSeconds(0.5, 0.01);
    std::size_t typed = TextOf(ui().ObjectiveText).size();
    EXPECT_GE(typed, 10u);
    EXPECT_LE(typed, 12u);
    EXPECT_EQ(TextOf(ui().ObjectiveText), objective.substr(0, typed));
    // At 0.05 s per character this covers the whole text, more than enough for the part still to
    // be typed.
    engine.AdvanceSeconds(0.05 * static_cast<double>(objective.size()), 0.01);
    EXPECT_EQ(TextOf(ui().ObjectiveText), objective) << "typed once, complete, nothing repeated";

    // A reload stands for a later start of the game: the scene is built anew while PlayerPrefs
    // keep the flag.
    engine.scenes().LoadNow("StationTest");
    engine.StepFrames(2);
    EXPECT_FALSE(ui().Objective->activeSelf()) << "a later start shows no objective";
    EXPECT_EQ(TextOf(ui().ObjectiveText), "");

    PlayerPrefs::DeleteKey("FirstTime");
    engine.scenes().LoadNow("StationTest");
    engine.StepFrames(1);
    EXPECT_TRUE(ui().Objective->activeSelf()) << "deleting the key shows it again";
}

TEST_F(HudTest, NotificationBarMessagesAndIcons) {
    OpenStation();
    EXPECT_FALSE(ui().NotificationBar->activeSelf());

    ui().SetNotificationISCustomer(true);
    EXPECT_TRUE(ui().NotificationBar->activeSelf());
    EXPECT_EQ(TextOf(ui().NotifText), ui().CustomersWaiting);
    EXPECT_EQ(ui().NotifIcon->sprite, ui().People);

    ui().ShowNotification();
    EXPECT_EQ(TextOf(ui().NotifText), "Congratulations on opening your New Business !!");
    EXPECT_EQ(ui().NotifIcon->sprite, ui().People) << "the congratulation keeps the icon it finds";

    ui().SetNotificationISCustomer(false);
    EXPECT_EQ(TextOf(ui().NotifText), ui().CarsWaiting);
    EXPECT_EQ(ui().NotifIcon->sprite, ui().Cars);

    // Puts the people icon back first, so the car icon checked below must come from the car wash
    // call and not from the step before.
    ui().SetNotificationISCustomer(true);
    ui().ShowNotificationForCarWash();
    EXPECT_EQ(TextOf(ui().NotifText), "Customers are waiting for Car Wash Service");
    EXPECT_EQ(ui().NotifIcon->sprite, ui().Cars);
    // If both sprites were the same object, the icon checks above would prove nothing.
    EXPECT_NE(ui().People, ui().Cars);
}

TEST_F(HudTest, TwoPromptsMakeTwoDialogsAndOnlyTheirButtonsRestoreTheSpeed) {
    OpenStation();
    ui().showRateUsDialog();
    ui().showRateUsDialog();
    std::vector<GameObject*> dialogs = RateUsDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0]->name, "RateUsDialog");
    EXPECT_EQ(dialogs[1]->name, "RateUsDialog (1)");
    EXPECT_EQ(dialogs[0]->parent(), nullptr) << "at the top level of the scene";
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.001f);
    // Thirty real seconds are just 0.03 game seconds at this scale; neither clock may end the
    // slowdown.
    engine.AdvanceSeconds(30.0);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.001f) << "nothing but a button restores it";

    // Taken before any button is pressed, because No destroys its dialog and the raw pointers in
    // the vector would dangle.
    Ref<GameObject> first = dialogs[0], second = dialogs[1];
    ASSERT_TRUE(FindButton(*second, "RateUsNoPressed")->Click());
    engine.StepFrames(1);
    EXPECT_FALSE(second);
    EXPECT_TRUE(first) << "No removes only its own dialog";
    // The speed returns as soon as one dialog is answered, although the other is still on screen.
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);

    rs::Device& device = rs::Device::Current();
    // Counted beforehand, so the check holds whatever was opened earlier.
    const std::size_t opened = device.openedUrls().size();
    ASSERT_TRUE(FindButton(*first, "RateUsYesPressed")->Click());
    engine.StepFrames(1);
    EXPECT_TRUE(first) << "Yes leaves the dialog up";
    EXPECT_EQ(PlayerPrefs::GetInt("Rated"), 1);
    ASSERT_EQ(device.openedUrls().size(), opened + 1);
    EXPECT_EQ(device.openedUrls().back(), device.StoreListingUrl());
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);

    ui().showRateUsDialog();
    // The one dialog found is the first, which Yes left up. A new prompt would make two and slow
    // the game again.
    EXPECT_EQ(RateUsDialogs().size(), 1u) << "no new prompt once the player chose to rate";
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
}

TEST_F(HudTest, DialogsCloseWithTheirButtonsAndToastsCloseThemselves) {
    OpenStation();
    for (const Ref<GameObject>& dialog : {ui().NoCoinsDialog, ui().NotEnoughGasScreen, ui().congratulationsDialog,
                                          ui().ItemNotAvailablePanel, ui().Objective}) {
        SCOPED_TRACE(dialog->name);
        dialog->SetActive(true);
        rs::Button* close = FindButton(*dialog, "Hide");
        ASSERT_NE(close, nullptr) << "a close button named after the operation it calls, right under the dialog";
        ASSERT_TRUE(close->Click());
        EXPECT_FALSE(dialog->activeSelf());
    }
    // These have no button to press; activating them starts their own countdown. Still up after
    // 0.5 s and gone by 5.5 s, they must close somewhere in between.
    for (const Ref<GameObject>& toast : {ui().ItemSoldPanel, ui().CustomerUnservedPanel, ui().GainMoreXP, ui().NotificationBar}) {
        SCOPED_TRACE(toast->name);
        toast->SetActive(true);
        engine.AdvanceSeconds(0.5);
        EXPECT_TRUE(toast->activeSelf());
        engine.AdvanceSeconds(5.0);
        EXPECT_FALSE(toast->activeSelf());
    }
}

TEST_F(HudTest, ObjectsAreNamedAfterTheFieldsThatReferToThem) {
    OpenStation();
    UI_Manager& u = ui();
    // Pairs each field's name with the object it refers to. Fields holding an object are taken
    // directly; for those holding a component, the object that carries it is used.
    std::vector<std::pair<std::string, GameObject*>> fields = {
        {"ItemNotAvailablePanel", u.ItemNotAvailablePanel.get()}, {"itemImage", &u.itemImage->gameObject()},
        {"itemName", &u.itemName->gameObject()}, {"itemPrice", &u.itemPrice->gameObject()},
        {"ItemSoldPanel", u.ItemSoldPanel.get()}, {"FuelAvailable", &u.FuelAvailable->gameObject()},
        {"TotalXP", &u.TotalXP->gameObject()}, {"TotalCoins", &u.TotalCoins->gameObject()},
        {"FuelRefillingScreen", u.FuelRefillingScreen.get()}, {"NotEnoughGasScreen", u.NotEnoughGasScreen.get()},
        {"NoCoinsDialog", u.NoCoinsDialog.get()}, {"CustomerUnservedPanel", u.CustomerUnservedPanel.get()},
        {"ADD_Coins_Text", &u.ADD_Coins_Text->gameObject()}, {"ADD_XP_Text", &u.ADD_XP_Text->gameObject()},
        {"ADD_Tip_Text", &u.ADD_Tip_Text->gameObject()}, {"Minus_XP_Text", &u.Minus_XP_Text->gameObject()},
        {"CarFuelManagerPanel", u.CarFuelManagerPanel.get()}, {"PlayerControls", u.PlayerControls.get()},
        {"ComputerScreen", u.ComputerScreen.get()}, {"GainMoreXP", u.GainMoreXP.get()},
        {"NotificationBar", u.NotificationBar.get()}, {"NotifIcon", &u.NotifIcon->gameObject()},
        {"NotifText", &u.NotifText->gameObject()}, {"Objective", u.Objective.get()},
        {"ObjectiveText", &u.ObjectiveText->gameObject()}, {"ZELL_UI", u.ZELL_UI.get()},
        {"PowerWashUI", u.PowerWashUI.get()}, {"congratulationsDialog", u.congratulationsDialog.get()},
        {"CarWashCompleteButton", u.CarWashCompleteButton.get()}, {"PowerGunPutBackButton", u.PowerGunPutBackButton.get()},
        {"BlackOut", u.BlackOut.get()},
    };
    InventoryManager& inv = *InventoryManager::instance;
    std::vector<std::pair<std::string, GameObject*>> computer = {
        {"MarketMenu", inv.MarketMenu.get()}, {"FuelSupplyMenu", inv.FuelSupplyMenu.get()},
        {"DeliveryReadyScreen", inv.DeliveryReadyScreen.get()}, {"CarWashScreen", inv.CarWashScreen.get()},
        {"itemsMenu", inv.itemsMenu.get()}, {"MainMenuObj", inv.MainMenuObj.get()},
        {"TimerText", &inv.TimerText->gameObject()}, {"ServicePurchaseNotifText", &inv.ServicePurchaseNotifText->gameObject()},
        {"BuyObj", inv.BuyObj.get()}, {"PurchaseObj", inv.PurchaseObj.get()},
        {"BusinessStatusText", &inv.BusinessStatusText->gameObject()},
        {"BuyBusinessButton", &inv.BuyBusinessButton->gameObject()},
        {"VideoAdButtonForCarWash", &inv.VideoAdButtonForCarWash->gameObject()},
    };
    // Joined into one list so that the same loop checks the interface and the computer screens.
    fields.insert(fields.end(), computer.begin(), computer.end());
    for (const auto& [name, object] : fields) {
        // Stops the test on an unset field, because the next line dereferences the pointer.
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->name, name);
    }
    // Kept out of the list because this field gives its name through name() instead of pointing to
    // an object in the scene.
    EXPECT_TRUE(u.RateUsDialog);
    EXPECT_EQ(u.RateUsDialog.name(), "RateUsDialog");
    EXPECT_FALSE(u.CustomersWaiting.empty());
    EXPECT_FALSE(u.CarsWaiting.empty());
    EXPECT_EQ(u.obj, "");
}

TEST_F(HudTest, ComputerFuelButtonRefreshesTheBalanceAndOpensTheFuelScreen) {
    OpenStation();
    InventoryManager& inv = *InventoryManager::instance;
    ui().ComputerScreen->SetActive(true);
    // Opened on purpose, so that the fuel button has another screen to close.
    inv.CarWashScreen->SetActive(true);
    // Written past the interface, so the labels still show the old balance and only the button's
    // refresh can bring up 321.
    PlayerPrefs::SetInt("TotalCoins", 321);
    ASSERT_TRUE(FindButton(*inv.MainMenuObj, "FuelButtonPressed")->Click());
    EXPECT_FALSE(inv.CarWashScreen->activeSelf());
    // True only if the computer screen above it is active as well, which is why that was switched
    // on first.
    EXPECT_TRUE(inv.FuelSupplyMenu->activeInHierarchy());
    EXPECT_EQ(TextOf(inv.coinsText.front()), "321");
    EXPECT_EQ(TextOf(ui().TotalCoins), "321");

    ASSERT_TRUE(FindButton(*ui().ComputerScreen, "Hide")->Click());
    EXPECT_FALSE(ui().ComputerScreen->activeSelf());
    // activeSelf reads the menu's own flag, so an inactive parent alone would not satisfy this.
    EXPECT_FALSE(inv.FuelSupplyMenu->activeSelf()) << "closing the computer closes the screen opened on it";
}

// The watch-video button through the real ad objects and the networks' stand-ins.
TEST_F(HudTest, WatchedRewardedVideoPaysFiftyCoinsIntoEveryLabel) {
    rs::AdsConfig config = rs::AdsConfig::Load(rs::AdsConfig::DefaultPath());
    // Full fill rate and a short delay take chance out of the test: an ad should be ready well
    // before the button is pressed.
    config.fillRate = 1.0;
    config.loadLatencySeconds = 0.5;
    // The order counts: the runtime with this configuration must be in place before the ad objects
    // are created, and both before the station opens.
    rs::AdRuntime& ads = rs::AdRuntime::Install(engine, config);
    AdObjects::Create(false);
    // Stored before the station opens, so the reward is added to a known balance.
    PlayerPrefs::SetInt("TotalCoins", 500);
    OpenStation();
    engine.AdvanceSeconds(9.0);  // the networks load their first ads

    ASSERT_TRUE(FindButton(ui().gameObject(), "WatchVideoAd")->Click());
    // Must hold before the next line reads the current ad through the pointer.
    ASSERT_TRUE(ads.overlay().current()) << "a rewarded video covers the game";
    EXPECT_EQ(ads.overlay().current()->format, "Rewarded");
    // The video has to run its full length before it is closed; the extra half second avoids
    // landing right on the limit.
    engine.AdvanceSeconds(config.rewardedSeconds + 0.5);
    ASSERT_TRUE(ads.overlay().Close());
    // The reward is checked a few frames after closing, which gives the callback time to arrive.
    engine.AdvanceSeconds(0.2);

    // 500 + 50; the stored balance and both labels have to agree.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCoins"), 550);
    EXPECT_EQ(TextOf(ui().TotalCoins), "550");
    EXPECT_EQ(TextOf(InventoryManager::instance->coinsText.front()), "550");
}

TEST(StationHudSettingsTest, BadFilesFallBackToTheBuiltInTextsWithAWarning) {
    rs::testing::ExpectLogLine("could not be read (no such file)");
    rs::testing::ExpectLogLine("is not valid JSON");
    rs::testing::ExpectLogLine("does not hold a JSON object");
    rs::testing::ExpectLogLine("HUD settings: texts.CarsWaiting is not a string; kept");
    rs::testing::ExpectLogLine("HUD settings: selfClosingSeconds.GainMoreXP is not a whole number of seconds from");
    // This test does not use the station fixture, so it brings its own engine.
    rs::Engine engine{rs::EngineOptions{}};
    StationHudSettings shipped = StationHudSettings::Load();
    EXPECT_FALSE(shipped.Text("ObjectiveString").empty());
    EXPECT_NE(shipped.Text("CarsWaiting"), "CarsWaiting") << "the shipped file holds the scene's texts";

    rs::LogCapture log;
    StationHudSettings missing = StationHudSettings::Load("/nonexistent/hud.json");
    EXPECT_EQ(missing.Text("CarsWaiting"), StationHudSettings::Defaults().Text("CarsWaiting"));
    EXPECT_EQ(log.CountContaining(rs::LogLevel::Warning, "'/nonexistent/hud.json' could not be read (no such file)"), 1);

    const std::string path = ::testing::TempDir() + "hud_bad_" + std::to_string(::getpid()) + ".json";
    // Three kinds of damage: text that is not JSON, JSON that is not an object, and an object with
    // a wrong type and a negative number. The file is written in a block of its own so that the
    // stream is closed before Load reads it.
    for (const char* text : {"{ not json", "[1, 2]", R"({"texts": {"CarsWaiting": 7}, "selfClosingSeconds": {"GainMoreXP": -1}})"}) {
        SCOPED_TRACE(text);
        { std::ofstream(path) << text; }
        rs::LogCapture bad;
        StationHudSettings s = StationHudSettings::Load(path);
        EXPECT_EQ(s.Text("CarsWaiting"), StationHudSettings::Defaults().Text("CarsWaiting"));
        // The argument 99 is the value for an unknown name. Getting 2 shows that the built-in
        // entry was kept, and not dropped along with the bad one.
        EXPECT_EQ(s.Seconds("GainMoreXP", 99), 2);
        EXPECT_GE(bad.CountLevel(rs::LogLevel::Warning), 1);
    }
}

}  // namespace
