// The tutorial on the real GamePlay scene: the computer's help steps through the interaction
// kit, the quiet forecourt while it runs, and the first fuelling that ends it.
#include "forecourt_support.h"
#include "platform/interaction/FirstPersonPlayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tutorial/ComputerScreenInteractable.h"
#include "tutorial/TutorialManager.h"

namespace {

using forecourt_test::ForecourtTest;

class TutorialPlayTest : public ForecourtTest {
protected:
    TutorialManager& Tutorial() { return *engine.FindObjectOfType<TutorialManager>(true); }
    std::vector<int> ShownHands() {
        std::vector<int> shown;
        for (std::size_t k = 0; k < Tutorial().Hands.size(); ++k)
            if (Tutorial().Hands[k]->activeSelf()) shown.push_back(static_cast<int>(k));
        return shown;
    }
    // Stands the player in front of the computer's screen.
    void WalkToComputer() {
        GameObject* computer = &engine.FindObjectOfType<ComputerScreenInteractable>()->gameObject();
        glm::vec3 front = computer->transform().TransformPoint({0.0f, 0.0f, -1.2f});
        Find("Player")->transform().SetPosition({front.x, 0.0f, front.z});
        Frame();
    }
    // Turns the view away from everything, so the reticle leaves what it rested on.
    void LookAway() {
        GameObject* player = Find("Player");
        auto* kit = player->GetComponentInChildren<rs::FirstPersonPlayer>();
        kit->Aim(player->transform().position() + glm::vec3(0.0f, 30.0f, 0.0f));
        Frame();
    }
};

TEST_F(TutorialPlayTest, ComputerGivesTheFirstTwoHelpStepsOnce) {
    ASSERT_EQ(rs::PlayerPrefs::GetInt("ShowTutorial"), 1);
    ASSERT_TRUE(Tutorial().HighlightObj->activeInHierarchy());
    WalkToComputer();
    ASSERT_EQ(Interact("Computer"), "");
    EXPECT_TRUE(Hud().ComputerScreen->activeSelf());
    EXPECT_EQ(ShownHands(), std::vector<int>{1}) << "first look shows hand 0, first use moves on to hand 1";
    EXPECT_FALSE(Tutorial().HighlightObj->activeSelf());

    Hud().ComputerScreen->SetActive(false);
    LookAway();
    ASSERT_EQ(Interact("Computer"), "");
    EXPECT_TRUE(Hud().ComputerScreen->activeSelf()) << "every use opens the screen";
    EXPECT_EQ(ShownHands(), std::vector<int>{1}) << "looking away and back, and using it again, give no step";
    EXPECT_EQ(Tutorial().index, 2);
}

TEST_F(TutorialPlayTest, ForecourtStaysQuietDuringTheTutorialAndTheFirstFuellingEndsIt) {
    Tutorial().GasStationDemo();
    ASSERT_TRUE(Tutorial().NozzleObj->activeInHierarchy());
    CarAtPump(2.0f);
    EXPECT_FALSE(Hud().NotificationBar->activeSelf()) << "no waiting-car notice while the tutorial runs";

    WalkToPump();
    ASSERT_EQ(Interact("GasNozzle"), "");
    EXPECT_FALSE(Tutorial().NozzleObj->activeSelf()) << "taking the nozzle hides its marker";
    ASSERT_TRUE(Tutorial().NotificationBar->activeSelf()) << "the opening instruction";
    ASSERT_EQ(Interact("FuelTankForCars_Interactable"), "");
    EXPECT_EQ(rs::PlayerPrefs::GetInt("ShowTutorial"), 0);
    EXPECT_FALSE(Tutorial().gameObject().activeSelf());
    EXPECT_FALSE(Tutorial().NotificationBar->activeSelf()) << "no stale instruction once the tutorial is over";

    // For good: the next opening of the station hides the tutorial at once and announces cars.
    ASSERT_TRUE(engine.scenes().LoadNow("GamePlay"));
    Frame();
    Forecourt().MaxCarsToSpawn = 1;
    EXPECT_FALSE(Tutorial().gameObject().activeSelf());
    EXPECT_EQ(rs::PlayerPrefs::GetInt("ShowTutorial"), 0);
    CarAtPump(2.0f);
    EXPECT_TRUE(Hud().NotificationBar->activeSelf());
    EXPECT_EQ(Hud().NotifText->text, Hud().CarsWaiting);
    EXPECT_EQ(Hud().NotifIcon->sprite, Hud().Cars);
}

// A newcomer's first view faces the forecourt, away from the mart: the way there has to begin
// in sight, and the bar has to say where it leads.
TEST_F(TutorialPlayTest, TheWayToTheMartStartsInTheFirstViewWithItsInstruction) {
    EXPECT_TRUE(Tutorial().NotificationBar->activeInHierarchy());
    EXPECT_NE(Tutorial().NotifText->text.find("Mart"), std::string::npos) << Tutorial().NotifText->text;

    const Transform& eye = Find("ZELL_Camera")->transform();
    const glm::vec3 first = Tutorial().MarketPath->FindChild("PathArrow")->transform().position();
    const glm::vec3 to = first - eye.position();
    const float ahead = glm::dot(glm::normalize(to), eye.forward());
    EXPECT_GT(ahead, std::cos(glm::radians(35.0f))) << "the first arrow is off to the side or behind";
    EXPECT_LT(glm::length(to), 6.0f) << "flat arrows farther off are hard to see";
}

TEST_F(TutorialPlayTest, ANoticeGivenWhileTheComputerIsOpenWaitsUntilItCloses) {
    GameObject& bar = *Tutorial().NotificationBar;
    Hud().ComputerScreen->SetActive(true);
    Frame();
    EXPECT_FALSE(bar.activeSelf()) << "the bar lies over the computer's buttons";

    Tutorial().ShowNotification("Deal with customer by clicking on the item");
    Frame();
    EXPECT_FALSE(bar.activeSelf()) << "it would cover Pay and Back";

    Hud().ComputerScreen->SetActive(false);
    Frame();
    EXPECT_TRUE(bar.activeSelf());
    EXPECT_EQ(Tutorial().NotifText->text, "Deal with customer by clicking on the item");

    // Closed by the player before the computer opened, it stays closed afterwards.
    bar.SetActive(false);
    Hud().ComputerScreen->SetActive(true);
    Frame();
    Hud().ComputerScreen->SetActive(false);
    Frame();
    EXPECT_FALSE(bar.activeSelf());
}

TEST_F(TutorialPlayTest, FillingACarBeforeTouchingTheComputerEndsTheTutorial) {
    CarAtPump(2.0f);
    TakeNozzleAndUseTank();
    EXPECT_EQ(rs::PlayerPrefs::GetInt("ShowTutorial"), 0);
    EXPECT_FALSE(Tutorial().gameObject().activeSelf());
    EXPECT_TRUE(ShownHands().empty());
}

}  // namespace
