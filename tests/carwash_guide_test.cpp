#include "carwash/CarWashGuide.h"
#include "carwash_support.h"
#include "platform/ui/Canvas.h"
#include "tutorial/DemoPathShowing.h"

namespace carwash_test {
namespace {

struct Shown {
    bool toSwitch, toStand;
};

class CarWashGuideTest : public CarWashTest {
protected:
    Shown GuideShows() {
        auto shown = [&](const char* path, const char* beacon) {
            const bool p = Find(path)->activeInHierarchy(), b = Find(beacon)->activeInHierarchy();
            EXPECT_EQ(p, b) << path << " and " << beacon << " show together";
            return p && b;
        };
        return {shown("ToSwitchPath", "ToSwitchBeacon"), shown("ToStandPath", "ToStandBeacon")};
    }
    // Where a player following the arrows ends up: on the last marker.
    glm::vec3 PathEnd(const char* path) {
        glm::vec3 end = Find(path)->GetComponent<DemoPathShowing>()->PathArrows.back()->transform().position();
        end.y = 0.0f;
        return end;
    }
};

TEST_F(CarWashGuideTest, ArrowsEndWithinReachOfTheSwitchThenTheStandAndStepAsideWhileWashing) {
    BuyCarWash();
    Frame();
    Shown s = GuideShows();
    EXPECT_TRUE(s.toSwitch);
    EXPECT_FALSE(s.toStand);

    // The caption turns to whoever follows the arrows.
    StandAt(PathEnd("ToSwitchPath"));
    Frame();
    const Transform& caption = Find("ToSwitchBeacon")->GetComponentInChildren<rs::Canvas>()->transform();
    glm::vec3 toPlayer = Find("Player")->transform().position() - caption.position();
    toPlayer.y = 0.0f;
    EXPECT_GT(glm::dot(glm::normalize(toPlayer), caption.TransformDirection({0.0f, 0.0f, 1.0f})), 0.99f);

    // Aimed and used from the arrows' end, as a player would, not from a chosen spot.
    ASSERT_EQ(Interact("CarWashShutter"), "");
    ASSERT_TRUE(Manager().IsShutterOpened);
    Frame();
    s = GuideShows();
    EXPECT_FALSE(s.toSwitch);
    EXPECT_TRUE(s.toStand);

    StandAt(PathEnd("ToStandPath"));
    ASSERT_EQ(Interact("PowerWasherGunStand"), "");
    ASSERT_TRUE(Gun().isPowerWashPlayer);
    Frame();
    s = GuideShows();
    EXPECT_FALSE(s.toSwitch || s.toStand) << "nothing points anywhere while the player washes";

    Gun().GunPutBack();
    Frame();
    EXPECT_TRUE(GuideShows().toStand);

    // Closed again, the way leads back to the switch.
    StandAt(PathEnd("ToSwitchPath"));
    ASSERT_EQ(Interact("CarWashShutter"), "");
    Frame();
    s = GuideShows();
    EXPECT_TRUE(s.toSwitch);
    EXPECT_FALSE(s.toStand);
}

}  // namespace
}  // namespace carwash_test
