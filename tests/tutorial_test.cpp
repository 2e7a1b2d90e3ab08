/*
 * Checks the tutorial built from made-up places in a small station, together with its guide arrow,
 * marker spacing and settings file. Progress lives in two places: the ShowTutorial preference
 * decides whether a newly loaded station shows the tutorial, while the manager's own step index
 * starts again with the scene. A manager takes up its state in the first frame after a load, so
 * the tests step one before looking. The arrow and marker tests need no station.
 */
#include <fstream>

#include "economy_station_support.h"
#include "log_expectations_support.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/Tutorial.h"
#include "tutorial/DemoPathShowing.h"
#include "tutorial/TutorialManager.h"

namespace {

using rs::testing::EngineTest;
using rs::testing::StationTest;

// The forecourt route begins at (4, 0, -6), where the market route ends. The market route turns a
// corner and is 6 + 4 = 10 units long.
TutorialPlaces Places() {
    TutorialPlaces p;
    p.marketRoute = {{0, 0, 0}, {0, 0, -6}, {4, 0, -6}};
    p.gasStationRoute = {{4, 0, -6}, {10, 0, -6}};
    p.computer = {4, 1, -7};
    p.nozzle = {10, 1, -5};
    return p;
}

class TutorialTest : public StationTest {
protected:
    // The builder has to be set before the station opens, since that is when it is used. It stays
    // set, so a test that loads the scene again gets a new tutorial from it.
    void OpenWithTutorial() {
        extras = [] { BuildTutorial(Places()); };
        OpenStation();
        ASSERT_TRUE(TutorialManager::instance) << "published when it starts";
    }
    // Looks the manager up on each call. A reference kept across a scene load would point at the
    // old scene's manager.
    TutorialManager& tutorial() { return *TutorialManager::instance; }
    std::vector<int> ShownHands() {
        std::vector<int> shown;
        for (std::size_t k = 0; k < tutorial().Hands.size(); ++k)
            if (tutorial().Hands[k]->activeSelf()) shown.push_back(static_cast<int>(k));
        return shown;
    }
};

TEST_F(TutorialTest, FirstRunStartsTheTutorialAndALaterRunAtZeroHidesItAtOnce) {
    OpenWithTutorial();
    // The test did not set this: on a first run the manager writes the 1 itself.
    EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial"), 1);
    EXPECT_TRUE(tutorial().gameObject().activeSelf());
    EXPECT_TRUE(tutorial().HighlightObj->activeInHierarchy());
    EXPECT_TRUE(tutorial().MarketPath->activeInHierarchy());
    EXPECT_FALSE(tutorial().GasStationPath->activeSelf());
    EXPECT_FALSE(tutorial().NozzleObj->activeSelf());
    EXPECT_TRUE(ShownHands().empty());

    // Written before the load, because the new manager reads it as it starts.
    PlayerPrefs::SetInt("ShowTutorial", 0);
    engine.scenes().LoadNow("StationTest");
    engine.StepFrames(1);
    EXPECT_FALSE(tutorial().gameObject().activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial"), 0);
}

TEST_F(TutorialTest, HandsAdvanceOneStepAndTheLastOneStays) {
    // Three hands of its own, so the expected steps do not depend on how many the shipped settings
    // list.
    extras = [] {
        TutorialSettings three;
        three.hands = {{"a"}, {"b"}, {"c"}};
        BuildTutorial(Places(), three);
    };
    OpenStation();
    // Four calls for three hands: the fourth has nowhere to go and leaves hand 2 showing. The
    // index runs one ahead of the shown hand, 1 and then 2, and stops at the last hand.
    std::vector<std::vector<int>> expected = {{0}, {1}, {2}, {2}};
    for (const auto& want : expected) {
        tutorial().ShowHelp();
        EXPECT_EQ(ShownHands(), want);
    }
    EXPECT_EQ(tutorial().index, 2);
}

TEST_F(TutorialTest, AnUnfinishedTutorialRestartsAtHandZeroButTheRunCountersStay) {
    OpenWithTutorial();
    tutorial().ShowHelp();
    tutorial().ShowHelp();
    TutorialManager::TutorialCounter = 1;  // the first customer's hint was given this run
    ASSERT_EQ(tutorial().index, 2);

    engine.scenes().LoadNow("StationTest");
    engine.StepFrames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial"), 1);
    EXPECT_TRUE(tutorial().gameObject().activeSelf());
    EXPECT_EQ(tutorial().index, 0);
    EXPECT_TRUE(ShownHands().empty());
    tutorial().ShowHelp();
    EXPECT_EQ(ShownHands(), std::vector<int>{0});
    EXPECT_EQ(TutorialManager::TutorialCounter, 1) << "kept across scene loads within a run";

    // The counter is static and outlives scenes. Building another engine is enough to clear it,
    // with no station opened in it.
    rs::Engine restarted{rs::EngineOptions{}};
    EXPECT_EQ(TutorialManager::TutorialCounter, 0) << "a new run of the application starts it afresh";
}

TEST_F(TutorialTest, CompletingEndsTheTutorialForGood) {
    OpenWithTutorial();
    tutorial().ShowHelp();
    tutorial().TutorialComplete();
    EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial"), 0);
    EXPECT_FALSE(tutorial().gameObject().activeSelf());
    EXPECT_FALSE(tutorial().MarketPath->activeInHierarchy()) << "the guidance goes with the manager";

    // The delivery line still reaches the player after the tutorial.
    tutorial().ShowNotification("Wait for the customers to come");
    // Checked through its parents, so the bar cannot hang under the manager's object, which is
    // hidden by now.
    EXPECT_TRUE(tutorial().NotificationBar->activeInHierarchy());
    EXPECT_EQ(TextOf(tutorial().NotifText), "Wait for the customers to come");

    // Loaded twice, because the first load could write the preference back to 1 and the harm would
    // show only on the second.
    for (int run = 0; run < 2; ++run) {
        engine.scenes().LoadNow("StationTest");
        engine.StepFrames(1);
        EXPECT_FALSE(tutorial().gameObject().activeSelf());
        EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial"), 0);
    }
}

// The guides animate: a guide in the sun's shadow map would have it redrawn every frame.
TEST_F(TutorialTest, NoGuideCastsIntoTheShadowMap) {
    OpenWithTutorial();
    // The true takes in inactive objects, such as the forecourt path that is still hidden.
    const auto guides = tutorial().gameObject().GetComponentsInChildren<rs::MeshRenderer>(true);
    // Without this an empty list would pass, as the loop would have nothing to check.
    ASSERT_GT(guides.size(), 3u);
    for (const rs::MeshRenderer* r : guides) EXPECT_FALSE(r->castShadows) << r->gameObject().name;
}

TEST_F(TutorialTest, ForecourtDemoSwapsTheGuidePaths) {
    OpenWithTutorial();
    tutorial().ShowNotification("Go Outside to serve Gas Customers");
    tutorial().GasStationDemo();
    EXPECT_TRUE(tutorial().GasStationPath->activeInHierarchy());
    EXPECT_FALSE(tutorial().MarketPath->activeSelf());
    EXPECT_TRUE(tutorial().NozzleObj->activeInHierarchy());
    EXPECT_EQ(TextOf(tutorial().NotifText), "Go Outside to serve Gas Customers");

    // The forecourt path shown for the first time starts its own loop.
    auto* demo = tutorial().GasStationPath->GetComponent<DemoPathShowing>();
    // The loop can be seen to move only if there is a second marker to go to.
    ASSERT_GE(demo->PathArrows.size(), 2u);
    engine.StepFrames(2);
    engine.AdvanceSeconds(0.25);
    EXPECT_EQ(demo->i, 2);
}

TEST_F(EngineTest, GuideArrowRestsOnEachMarkerAndLoopsOncePerSecondWithFiveMarkers) {
    GameObject* path = GameObject::Create("Path");
    auto* demo = path->AddComponent<DemoPathShowing>();
    // Markers stand at x = 0 to 4, so the arrow's x names the marker it is on. Their turns differ
    // by 20 degrees, which lets the rotation check below tell them apart.
    for (int k = 0; k < 5; ++k) {
        GameObject* marker = GameObject::Create("PathArrow", path);
        marker->transform().SetPosition({static_cast<float>(k), 0.5f, 0.0f});
        marker->transform().SetRotation(glm::angleAxis(glm::radians(20.0f * k), glm::vec3(0, 1, 0)));
        demo->PathArrows.push_back(marker);
    }
    GameObject* arrow = GameObject::Create("GlowingArrow", path);
    demo->GlowingArrow = arrow;

    std::vector<float> seen;  // the marker under the arrow, frame by frame
    for (int frame = 0; frame < 60 * 2; ++frame) {
        engine.StepFrames(1);
        seen.push_back(arrow->transform().position().x);
    }
    // The test did not set this length; the component took it from the list.
    EXPECT_EQ(demo->LengthofPatharrows, 5);
    EXPECT_NEAR(arrow->transform().position().y, 0.502f, 1e-5f) << "0.002 above its marker";
    int marker = static_cast<int>(std::lround(seen.back()));
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped and 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(arrow->transform().rotation(), demo->PathArrows[marker]->transform().rotation())), 1.0f, 1e-5f)
        << "and turned as its marker";

    // Count the frames spent on each marker over the second second: 0.2 s each, 1 s a loop.
    std::vector<int> frames(5, 0);
    // The first 60 frames are left out so that the start does not count. The other 60 shared among
    // 5 markers make 12 each, give or take one where a change falls between frames.
    for (std::size_t k = 60; k < seen.size(); ++k) ++frames[static_cast<int>(std::lround(seen[k]))];
    for (int f : frames) EXPECT_NEAR(f, 12, 1);
    // The arrow jumps from the last marker straight back to the first.
    for (std::size_t k = 1; k < seen.size(); ++k) {
        // 0 is resting, 1 is the next marker and -4 the return from x = 4 to x = 0. Anything else
        // would mean the arrow glides between markers.
        float step = seen[k] - seen[k - 1];
        EXPECT_TRUE(step == 0.0f || step == 1.0f || step == -4.0f) << "frame " << k << " moved by " << step;
    }
}

TEST(TutorialMarkersTest, MarkersSpacedAlongTheRouteWithBothEnds) {
    // 3 + 3 = 6 units at a spacing of 1.5 make four gaps and so five markers, with the third right
    // on the corner.
    std::vector<glm::vec3> m = TutorialMarkerPlaces({{0, 0, 0}, {0, 0, -3}, {3, 0, -3}}, 1.5f);
    std::vector<glm::vec3> want = {{0, 0, 0}, {0, 0, -1.5f}, {0, 0, -3}, {1.5f, 0, -3}, {3, 0, -3}};
    ASSERT_EQ(m.size(), want.size());
    for (std::size_t k = 0; k < m.size(); ++k) EXPECT_LT(glm::length(m[k] - want[k]), 1e-4f) << k;
    EXPECT_TRUE(TutorialMarkerPlaces({}, 1.5f).empty());
    EXPECT_EQ(TutorialMarkerPlaces({{1, 0, 1}}, 1.5f).size(), 1u);
    // A marker at 1.5 would stand half a unit before the end at 2, so just two are left. An empty
    // route gives none and a single point gives one.
    EXPECT_EQ(TutorialMarkerPlaces({{0, 0, 0}, {0, 0, -2}}, 1.5f).size(), 2u) << "no marker crowding the destination";
}

TEST(TutorialSettingsTest, ShippedHandsLoadAndABadListKeepsTheBuiltInOnes) {
    rs::testing::ExpectLogLine("must be a non-empty list of");
    rs::testing::ExpectLogLine("Tutorial settings:");
    rs::testing::ExpectLogLine("is not valid JSON");
    rs::Engine engine{rs::EngineOptions{}};
    TutorialSettings shipped = TutorialSettings::Load();
    EXPECT_GE(shipped.hands.size(), 3u);
    const std::string path = ::testing::TempDir() + "hud_tutorial_bad_" + std::to_string(::getpid()) + ".json";
    // An empty list, a second hand without text, a negative spacing and text that is not JSON. One
    // bad hand costs the whole list: the good hand "a" is not kept, as the size checked below
    // shows.
    for (const char* text : {R"({"hands": []})", R"({"hands": [{"text": "a"}, {"anchor": [0, 0]}]})", R"({"markerSpacing": -1})", "nope"}) {
        SCOPED_TRACE(text);
        { std::ofstream(path) << text; }
        rs::LogCapture log;
        TutorialSettings s = TutorialSettings::Load(path);
        EXPECT_EQ(s.hands.size(), TutorialSettings::Defaults().hands.size());
        EXPECT_GT(s.markerSpacing, 0.0f);
        EXPECT_EQ(log.CountLevel(rs::LogLevel::Warning), 1);
    }
}

}  // namespace
