// Carrying the nozzle: whatever the player does with the view, the nozzle in the hand never
// moves the one who holds it, and a refusal at the tank leaves it in the hand.
#include "forecourt_support.h"

#include <cmath>

#include "platform/interaction/FirstPersonPlayer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"

namespace {

using forecourt_test::ForecourtTest;

class CarryTest : public ForecourtTest {
protected:
    rs::FirstPersonPlayer& Walker() { return *Find("Player")->GetComponent<rs::FirstPersonPlayer>(); }
    glm::vec3 PlayerAt() { return Find("Player")->transform().position(); }

    // Stands the player at `spot` and lets it settle on whatever is beneath.
    void StandAt(glm::vec3 spot) {
        Find("Player")->transform().SetPosition(spot);
        for (int i = 0; i < 20; ++i) Frame();
        ASSERT_TRUE(Find("Player")->GetComponent<rs::CharacterController>()->isGrounded());
    }

    // Holds the view at `pitch` while sweeping the yaw 40 degrees either side of where the
    // nozzle was, for 5 s; returns how far the player strayed at most.
    float DriftWhileHolding(float pitch) {
        const glm::vec3 start = PlayerAt();
        const float yaw0 = Walker().yaw();
        float worst = 0.0f;
        for (int i = 0; i < 250; ++i) {
            const float t = static_cast<float>(i) * 0.02f;
            Walker().SetView(yaw0 + 40.0f * std::sin(t * 1.5f), pitch);
            Frame();
            worst = std::max(worst, glm::distance(PlayerAt(), start));
        }
        return worst;
    }
};

TEST_F(CarryTest, HeldNozzleNeverShovesThePlayerAtAnySpotOrPitch) {
    struct Spot {
        const char* where;
        glm::vec3 at;
    };
    const Spot spots[] = {
        {"between the island and the car", {1.0f, 0.0f, -6.35f}},
        {"on the island beside the pump", {1.6f, 0.32f, -4.8f}},
        {"off the island's north-east corner", {2.6f, 0.0f, -6.2f}},
    };
    for (const Spot& spot : spots) {
        for (float pitch : {-45.0f, -25.0f, 0.0f, 30.0f}) {
            SCOPED_TRACE(std::string(spot.where) + ", pitch " + std::to_string(pitch));
            StandAt(spot.at);
            ASSERT_EQ(Interact("GasNozzle"), "");
            ASSERT_TRUE(Zell().heldObject);
            EXPECT_LT(DriftWhileHolding(pitch), 0.01f);
            EXPECT_TRUE(Zell().heldObject) << "the nozzle stayed in the hand";
            // Hung back up, it is solid again: the reticle finds it on the holster.
            ASSERT_EQ(Interact("GasNozzlePutBack"), "");
            EXPECT_FALSE(Zell().heldObject);
            EXPECT_FALSE(Find("GasNozzle")->GetComponent<rs::BoxCollider>()->isTrigger);
        }
    }
}

TEST_F(CarryTest, NotEnoughGasKeepsTheNozzleInTheHandAndThePlayerInPlace) {
    rs::PlayerPrefs::SetFloat("TotalFuel", 2.0f);
    CarAtPump(20.0f);
    WalkToPump();
    ASSERT_EQ(Interact("GasNozzle"), "");
    ASSERT_EQ(Interact("FuelTankForCars_Interactable"), "");
    EXPECT_TRUE(Hud().NotEnoughGasScreen->activeInHierarchy());
    EXPECT_TRUE(Zell().heldObject);
    EXPECT_LT(DriftWhileHolding(-30.0f), 0.01f);
    EXPECT_TRUE(Zell().heldObject);
}

}  // namespace
