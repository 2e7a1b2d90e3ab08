// A newcomer's first minutes at the station, driven through the control protocol as the
// autopilot and tools drive the real game: walk to the pump, take the nozzle, fill the first
// car, get paid, then buy fuel on the mart's computer and sit through the tanker's delivery.
#include "forecourt_support.h"

#include <string>

#include "platform/automation/ControlSession.h"
#include "platform/automation/PlatformCommands.h"

namespace {

using Json = rs::ControlSession::Json;

class PlaythroughTest : public forecourt_test::ForecourtTest {
protected:
    // A fresh installation: nothing stored before the scene opens.
    void Prefs() override {}

    void SetUp() override {
        rs::InstallPlatformCommands();
        ForecourtTest::SetUp();
        session = std::make_unique<rs::ControlSession>(engine);
    }

    Json Send(const Json& request) {
        Json answer = session->Execute(request);
        EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    Json Get(const std::string& path, const std::string& what) {
        return Send({{"cmd", "get"}, {"path", path}, {"what", what}})["value"];
    }
    bool Active(const std::string& path) { return Send({{"cmd", "find"}, {"path", path}})["active"].get<bool>(); }
    int StoredCoins() { return Send({{"cmd", "prefs_get"}, {"key", "TotalCoins"}})["value"].get<int>(); }
    float StoredFuel() { return Send({{"cmd", "prefs_get"}, {"key", "TotalFuel"}})["value"].get<float>(); }
    void AdvanceBy(double seconds) { Send({{"cmd", "advance"}, {"seconds", seconds}}); }
    // Advances a second at a time until `done` holds; false when `limit` seconds pass first.
    template <class F>
    bool AdvanceUntil(F done, int limit) {
        for (int s = 0; s < limit; ++s) {
            if (done()) return true;
            AdvanceBy(1.0);
        }
        return done();
    }
    // Turns left by `degrees` of yaw the way a finger's drag does (2 degrees a pixel), then
    // walks forward for `seconds`.
    void TurnAndWalk(float degrees, double seconds) {
        Send({{"cmd", "look"}, {"dx", -degrees / 2.0f}, {"dy", 0.0}});
        Send({{"cmd", "step"}, {"frames", 1}});
        Send({{"cmd", "input"}, {"axis", "Vertical"}, {"value", 1.0}});
        AdvanceBy(seconds);
        Send({{"cmd", "input"}, {"axis", "Vertical"}, {"value", 0.0}});
        Send({{"cmd", "step"}, {"frames", 1}});
    }
    glm::vec3 PlayerPosition() {
        Json p = Send({{"cmd", "find"}, {"path", "Player"}})["position"];
        return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    }

    std::unique_ptr<rs::ControlSession> session;
};

TEST_F(PlaythroughTest, FirstFuellingThenAFuelOrderAndItsDelivery) {
    // The first view: the typed objective, which goes by itself after a while.
    EXPECT_TRUE(Active("//Objective"));
    EXPECT_TRUE(Active("//MarketPath"));
    ASSERT_EQ(StoredCoins(), 500);
    ASSERT_FLOAT_EQ(StoredFuel(), 30.0f);

    // From the start across the lane, straight to the pump's side of the car's stop.
    TurnAndWalk(-3.58f, 6.80 / 7.5);
    EXPECT_NEAR(glm::distance(PlayerPosition(), glm::vec3(1.0f, 0.0f, -6.4f)), 0.0f, 0.25f);

    // The computer is out of reach from the forecourt.
    EXPECT_FALSE(session->Execute({{"cmd", "interact"}, {"path", "//@ComputerScreenInteractable"}})["ok"].get<bool>());

    Send({{"cmd", "interact"}, {"path", "//GasNozzle"}});
    EXPECT_TRUE(Zell().heldObject);
    ASSERT_TRUE(AdvanceUntil([&] { return Active("//FuelTankForCars_Interactable"); }, 40)) << "no car reached the pump";
    EXPECT_FALSE(Active("//Objective")) << "the objective closes itself";
    const auto* car = Forecourt().currentCarServing->GetComponent<CarFuelDemand>();
    const int demand = static_cast<int>(car->CurrentFuelDemand);
    const int price = car->PriceToPay;

    Send({{"cmd", "interact"}, {"path", "//FuelTankForCars_Interactable"}});
    EXPECT_TRUE(Active("//CarFuelManagerPanel"));
    EXPECT_FALSE(Active("//PlayerControls"));
    Send({{"cmd", "press"}, {"path", "//OnFillFuelButtonPressed"}});
    bool paidPanel = false;
    ASSERT_TRUE(AdvanceUntil([&] { return (paidPanel = Active("//ItemSoldPanel")); }, 15)) << "never paid";
    Send({{"cmd", "release"}, {"path", "//OnFillFuelButtonPressed"}});
    EXPECT_TRUE(paidPanel);

    // The car's price and the tip shown beneath the counters.
    const int coins = StoredCoins();
    const int tip = std::stoi(Get("//ADD_Tip_Text", "text").get<std::string>().substr(2));
    EXPECT_EQ(Get("//ADD_Coins_Text", "text"), std::to_string(price));
    EXPECT_EQ(coins, 500 + price + tip);

    AdvanceBy(3.0);
    EXPECT_FLOAT_EQ(StoredFuel(), 30.0f - static_cast<float>(demand));
    EXPECT_EQ(Get("//FuelAvailable", "text"), std::to_string(30 - demand) + " L");
    EXPECT_TRUE(Active("Player"));

    // Into the mart, to the computer on the counter, and a 100 L order.
    Send({{"cmd", "teleport"}, {"path", "Player"}, {"to", {5.3, 0.04, 13.6}}});  // behind the counter, before the computer
    Send({{"cmd", "step"}, {"frames", 1}});
    Send({{"cmd", "interact"}, {"path", "//@ComputerScreenInteractable"}});
    EXPECT_TRUE(Active("//ComputerScreen"));
    Send({{"cmd", "click"}, {"path", "//FuelButtonPressed"}});
    EXPECT_TRUE(Active("//FuelSupplyMenu"));
    Send({{"cmd", "click"}, {"path", "//FuelSetButtonPressed (1)"}});
    EXPECT_EQ(Get("//PriceToPay", "text"), "Price To Pay: 145");
    const float stock = StoredFuel();
    Send({{"cmd", "click"}, {"path", "//RefillButton"}});
    EXPECT_EQ(StoredCoins(), coins - 145);
    EXPECT_FLOAT_EQ(StoredFuel(), stock + 100.0f);
    EXPECT_EQ(Get("//RefillButton", "interactable"), false);
    EXPECT_TRUE(Active("//InProgressNotif"));
    Send({{"cmd", "click"}, {"path", "//ComputerScreen/Hide"}});
    EXPECT_FALSE(Active("//ComputerScreen"));

    // The tanker drives in; its delivery locks the controls for 100 steps of 0.07 s of game
    // time, each rounded up to a whole frame.
    ASSERT_TRUE(AdvanceUntil([&] { return Active("//FuelRefillingScreen"); }, 60)) << "the tanker never arrived";
    EXPECT_FALSE(Active("//PlayerControls"));
    EXPECT_TRUE(Active("//Cam"));
    AdvanceBy(6.8);
    EXPECT_TRUE(Active("//FuelRefillingScreen"));
    EXPECT_TRUE(AdvanceUntil([&] { return !Active("//FuelRefillingScreen"); }, 3));
    EXPECT_TRUE(Active("//PlayerControls"));
    EXPECT_FALSE(Active("//oilTanker"));
    EXPECT_EQ(Get("//RefillButton", "interactable"), true);
    EXPECT_EQ(Get("//FuelAvailable", "text"), std::to_string(static_cast<int>(stock) + 100));
    EXPECT_EQ(StoredCoins(), coins - 145);
}

}  // namespace
