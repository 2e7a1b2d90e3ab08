// The station's lot has edges: a player walking off in any direction stops at them instead of
// stepping off the ground and falling for ever.
#include <cmath>

#include "forecourt_support.h"
#include "platform/physics/Physics.h"

namespace {

class PlayAreaTest : public forecourt_test::ForecourtTest {};

TEST_F(PlayAreaTest, AWalkerInAnyDirectionStaysOnTheLotAndOnTheGround) {
    GameObject* player = Find("Player");
    const glm::vec3 start = player->transform().position();
    for (int heading = 0; heading < 8; ++heading) {
        SCOPED_TRACE("heading " + std::to_string(heading));
        player->transform().SetPosition(start);
        engine.input().AddLook({150.0f, 0.0f});  // about an eighth of a turn more each time
        Frame();
        engine.input().SetAxisOverride("Vertical", 1.0f);
        Advance(30.0);  // a couple of hundred metres at walking pace
        engine.input().SetAxisOverride("Vertical", 0.0f);
        Frame();
        const glm::vec3 at = player->transform().position();
        EXPECT_GT(at.y, -0.5f) << "fell off the ground";
        EXPECT_LE(std::fabs(at.x), 46.0f);
        EXPECT_GE(at.z, -27.0f);
        EXPECT_LE(at.z, 25.0f);
    }
}

TEST_F(PlayAreaTest, TheEdgesDoNotStopRaysOrCars) {
    // The use ray ends on what is behind an edge, not on the edge itself.
    const auto hit = rs::Physics::Raycast({0.0f, 1.0f, 20.0f}, {0.0f, 0.0f, 1.0f}, 10.0f);
    if (hit) {
        EXPECT_NE(hit->gameObject->name, "PlayAreaEdge");
    }
    // The first car comes in from the road beyond the east edge and reaches the pump.
    CarAtPump(10.0f);
}

}  // namespace
