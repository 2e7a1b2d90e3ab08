// The station as a newcomer meets it: what the first view shows, and an arriving car that
// meets the player on its way in.
#include "forecourt_support.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace {

using forecourt_test::ForecourtTest;

TEST_F(ForecourtTest, FirstViewFacesThePumpsWorkingSideWithTheNozzleAndTheCarStopInSight) {
    const rs::Camera& camera = *Find("ZELL_Camera")->GetComponent<rs::Camera>();
    const glm::vec2 screen{1280.0f, 720.0f};
    const glm::vec3 eye = camera.transform().position();
    struct Sight {
        const char* what;
        glm::vec3 at;
        float widthShare;  // how far off centre it may be, as a share of the half-width
    };
    const Sight sights[] = {
        {"the nozzle", Find("GasNozzle")->transform().position(), 0.3f},
        {"the car stop", {0.0f, 0.5f, -8.0f}, 0.8f},
        {"the car's tank at the stop", {1.6f, 0.88f, -7.0f}, 0.8f},
    };
    for (const Sight& s : sights) {
        SCOPED_TRACE(s.what);
        const glm::vec3 p = camera.WorldToScreenPoint(s.at, screen);
        EXPECT_GT(p.z, 0.0f) << "behind the camera";
        EXPECT_LT(std::abs(p.x - screen.x * 0.5f), screen.x * 0.5f * s.widthShare);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, screen.y);
    }
    // The nozzle hangs on the side the camera sees, nothing solid in between.
    const glm::vec3 nozzle = Find("GasNozzle")->transform().position();
    const glm::vec3 toNozzle = nozzle - eye;
    auto hit = rs::Physics::Raycast(eye, glm::normalize(toNozzle), glm::length(toNozzle) + 1.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject.get(), Find("GasNozzle"));
}

// Where the player may stand as the first car drives in: the car eases them out of its way
// or its body pushes them aside; it never lifts them, and it reaches the pump.
struct Spot {
    const char* where;
    glm::vec3 at;
    const char* car;
};
void PrintTo(const Spot& s, std::ostream* os) { *os << s.car << " arriving with the player " << s.where; }

class ArrivalTest : public ForecourtTest, public ::testing::WithParamInterface<Spot> {
protected:
    // Runs until the car is at the pump or `seconds` pass; keeps the player's highest point
    // and how far they were carried along the car's way.
    bool RunUntilServed(double seconds, float& highest, float& shoved) {
        GameObject& player = *Find("Player");
        const Transform& car = Forecourt().CarsSpawned.front()->transform();
        const double end = GameTime() + seconds;
        while (!Forecourt().currentCarServing && GameTime() < end) {
            const glm::vec3 before = player.transform().position();
            Frame();
            highest = std::max(highest, player.transform().position().y);
            shoved += std::max(0.0f, glm::dot(player.transform().position() - before, car.forward()));
        }
        return static_cast<bool>(Forecourt().currentCarServing);
    }
};

TEST_P(ArrivalTest, AnArrivingCarMovesThePlayerAsideButNeverLiftsThem) {
    const Spot& spot = GetParam();
    std::erase_if(Forecourt().cars, [&](const Template& t) { return t.name() != spot.car; });
    ASSERT_EQ(Forecourt().cars.size(), 1u);
    GameObject& player = *Find("Player");
    player.transform().SetPosition(spot.at);
    for (int i = 0; i < 10; ++i) Frame();
    const float ground = player.transform().position().y;
    SpawnCar(20.0f);
    float highest = ground, shoved = 0.0f;
    EXPECT_TRUE(RunUntilServed(40.0, highest, shoved)) << "the car never reached the pump";
    // A kerb's height is a step; a car's bonnet is not.
    EXPECT_LT(highest - ground, 0.35f);
    ASSERT_TRUE(Forecourt().currentCarServing);
    const rs::BoxCollider& body = *Forecourt().currentCarServing->GetComponent<rs::BoxCollider>();
    const glm::vec3 local = body.transform().worldToLocalMatrix() * glm::vec4(player.transform().position(), 1.0f);
    const glm::vec3 half = body.size * 0.5f;
    EXPECT_FALSE(std::abs(local.x - body.center.x) < half.x && std::abs(local.z - body.center.z) < half.z)
        << "the player ended inside the car";
    EXPECT_LT(shoved, 0.5f) << "shoved along ahead of the bumper rather than aside";
}

INSTANTIATE_TEST_SUITE_P(
    Spots, ArrivalTest,
    ::testing::Values(Spot{"on the stop", {-0.5f, 0.0f, -8.0f}, "Sedan"},
                      Spot{"off centre on the stop", {-0.85f, 0.0f, -8.85f}, "Hatchback"},
                      Spot{"in the lane on the way in", {9.0f, 0.0f, -8.0f}, "Pickup"},
                      Spot{"half in the lane by the flank", {2.0f, 0.0f, -7.0f}, "Sedan"},
                      Spot{"on the bend off the road", {17.0f, 0.0f, -10.5f}, "Pickup"},
                      Spot{"between the island and the stop", {1.0f, 0.0f, -6.45f}, "Hatchback"}),
    [](const ::testing::TestParamInfo<Spot>& info) {
        std::string name;
        for (const char* c = info.param.where; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

}  // namespace
