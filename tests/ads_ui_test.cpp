// The ad screen: the overlay drawn as one canvas above every scene, its buttons reached by the
// control protocol by name, and the game paused under a full-screen ad or the consent form.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads_test_support.h"
#include "platform/ads/ui/AdCanvas.h"
#include "platform/ads/ui/AdCanvas.h"
#include "platform/ads/ui/AdScreen.h"
#include "platform/ads/ui/AvoidAds.h"
#include "platform/automation/ControlSession.h"
#include "platform/automation/ObjectPath.h"
#include "platform/automation/PlatformCommands.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UiBuilders.h"
#include "platform/ui/UiSystem.h"

namespace {

using rs::testing::AdsTest;
using Json = rs::ControlSession::Json;

// What game code read from Input, frame by frame.
class InputProbe : public rs::Component {
public:
    // One frame as game code saw it. `anything` takes in the two named flags as well, so a single
    // held key already sets it.
    struct Seen {
        bool anything = false;
        bool escapeDown = false;
        bool w = false;
    };
    std::vector<Seen> frames;

    // Adds one entry per Update, so an index into `frames` marks a moment and a test can ask what
    // was read from there on.
    void Update() override {
        rs::Input& in = engine().input();
        Seen s;
        s.w = in.GetKey("w");
        s.escapeDown = in.GetKeyDown("escape");
        // Goes through the different ways a game can read input (axis, touch, pointer events,
        // mouse button, named button, look), because a cover that blocked keys alone would still
        // leak the rest.
        s.anything = s.w || s.escapeDown || in.GetAxis("Horizontal") != 0.0f || in.touchCount() > 0 ||
                     !in.pointerEvents().empty() || in.GetMouseButton(0) || in.GetButton("Cancel") ||
                     in.lookDelta() != glm::vec2(0.0f);
        frames.push_back(s);
    }
    // `from` is a `frames.size()` taken earlier, and `what` picks the flag to look for. An empty
    // range answers false.
    bool AnySince(std::size_t from, bool Seen::*what) const {
        for (std::size_t i = from; i < frames.size(); ++i)
            if (frames[i].*what) return true;
        return false;
    }
};

// The members are public because the consent cases are lambdas outside the class that drive the
// fixture through a reference.
class AdsUiTest : public AdsTest {
public:
    // The expected positions below are worked out from this size: a centred panel 1000 wide starts
    // at (1920 - 1000) / 2 = 460.
    static constexpr glm::vec2 kScreen{1920.0f, 1080.0f};

    // The ads are not started here. A test calls StartAds itself, which leaves it room to change
    // `config` or the screen size first.
    AdsUiTest() {
        rs::InstallPlatformCommands();
        rs::UiSystem::Of(engine);  // pointers are routed, as with a window; before the ad screen
        engine.input().screenSize = kScreen;
    }

    Json Send(const std::string& line) {
        // The session is made on the first command and kept, so the later commands of a test go
        // through the same one.
        if (!session_) session_ = std::make_unique<rs::ControlSession>(engine);
        return session_->Answer(line);
    }
    // The path is pasted into the JSON as it stands, so it must hold no quotes or backslashes.
    Json Click(const std::string& path) { return Send(R"({"cmd":"click","path":")" + path + R"("})"); }
    void Key(const std::string& key, bool down) { engine.input().SetKey(key, down); }
    // A tap as a key press would be: down one frame, up the next.
    void Press(const std::string& key) {
        // The Run between the two changes matters: without it the key would be down and up again
        // before a frame had seen it.
        Key(key, true);
        Run(0.02);
        Key(key, false);
        Run(0.02);
    }
    void PressPad(const std::string& button) {
        engine.input().SetGamepadButton(button, true);
        Run(0.02);
        engine.input().SetGamepadButton(button, false);
        Run(0.02);
    }
    // `overlay()` is protected in AdsTest, so the case lambdas ask through this public method.
    bool FormShowing() { return overlay().showingConsentForm(); }
    // Down and up share finger 0 and the same point, with frames run after each, so a button under
    // the point can see a whole click.
    void Tap(glm::vec2 p) {
        engine.input().TouchDown(0, p);
        Run(0.02);
        engine.input().TouchUp(0, p);
        Run(0.02);
    }

    rs::GameObject* Find(const std::string& path) { return rs::ObjectPath::Find(engine, path); }
    // False both for an object that is inactive, itself or through a parent, and for one that does
    // not exist. A test that needs the difference must use Find.
    bool IsActive(const std::string& path) {
        rs::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) {
        rs::GameObject* o = Find(path);
        rs::Text* t = o ? o->GetComponent<rs::Text>() : nullptr;
        // A missing object or label gives a text naming the path, so a failed comparison shows
        // what was not found and cannot be mistaken for an empty label.
        return t ? t->text : std::string("<no text at " + path + ">");
    }
    // Active banner views, by name.
    std::vector<std::string> ShownBanners() {
        std::vector<std::string> names;
        if (rs::GameObject* root = Find("//AdCanvas/Banners"))
            for (const auto& child : root->children())
                if (child->activeSelf() && !child->destroyPending()) names.push_back(child->name);
        return names;
    }
    int Coins() { return rs::PlayerPrefs::GetInt("TotalCoins", 0); }

    std::unique_ptr<rs::ControlSession> session_;
};

// --- Rewarded video ---------------------------------------------------------------------------

struct RewardCase {
    const char* name;
    // Must be at least 5.1, because the test has already played that much of the ad before it runs
    // the remainder.
    double closeAt;  // seconds after the ad appeared
    // The whole balance expected afterwards, which equals the payout because the test starts from
    // 0.
    int coins;
};

class RewardedOnScreenTest : public AdsUiTest, public ::testing::WithParamInterface<RewardCase> {};

// Plays one ad along a fixed timeline: no close button during the 5 s countdown, then CloseAd at
// the case's moment, with coins paid only if the 15 s of `rewardedSeconds` had passed.
TEST_P(RewardedOnScreenTest, CoversTheGameAndCloseAdPaysOnlyAtTheEnd) {
    const RewardCase c = GetParam();
    StartAds();
    LoadEverything();
    // Set after loading and before the ad, so the balance at the end is the reward alone.
    rs::PlayerPrefs::SetInt("TotalCoins", 0);
    ASSERT_TRUE(admob().isRewardedAdLoaded());
    EXPECT_FALSE(IsActive("//FullScreenAd"));

    handler().ShowRewardedVideo();
    Run(0.1);
    ASSERT_TRUE(overlay().coversGame());
    EXPECT_TRUE(IsActive("//FullScreenAd"));
    EXPECT_EQ(TextOf("//AdTitle"), "Advertisement");
    EXPECT_TRUE(IsActive("//AdCountdown"));
    // The label rounds up: about 4.9 of the 5 seconds of `closeButtonDelaySeconds` are left and it
    // reads 5. Near the end of the countdown a fraction of a second still reads 1.
    EXPECT_EQ(TextOf("//AdCountdown/Seconds"), "5");
    EXPECT_FALSE(IsActive("//CloseAd"));
    EXPECT_EQ(TextOf("//RewardHint"), "Reward in 15 s");

    // The button is inactive now, and the protocol must refuse the click with `ok` false instead
    // of pressing a hidden button.
    const Json early = Click("//CloseAd");
    EXPECT_FALSE(early["ok"].get<bool>()) << early.dump();
    {
        // The capture lives in its own block so that the count covers this one click.
        rs::LogCapture log;
        EXPECT_TRUE(Click("//ClickAd")["ok"].get<bool>()) << "the ad itself can be clicked";
        Run(0.05);
        EXPECT_EQ(log.Count(rs::LogLevel::Info, "Rewarded ad recorded a click."), 1);
        EXPECT_TRUE(overlay().coversGame()) << "a click does not close the ad";
    }
    Run(4.8);  // 4.9 s shown
    EXPECT_FALSE(IsActive("//CloseAd")) << "the countdown is still running";
    EXPECT_EQ(TextOf("//AdCountdown/Seconds"), "1");
    Run(0.2);  // 5.1 s
    EXPECT_TRUE(IsActive("//CloseAd"));
    EXPECT_FALSE(IsActive("//AdCountdown"));

    // The 0.05 s spent after the click on the ad comes on top, so the 14.9 case closes at about
    // 14.95 s, still short of 15, while 15.2 is past it.
    Run(c.closeAt - 5.1);
    if (c.coins > 0) {
        // `rfind` with position 0 tests for a prefix, so the rest of the hint may vary.
        EXPECT_EQ(TextOf("//RewardHint").rfind("Reward unlocked", 0), 0u) << TextOf("//RewardHint");
    }
    const Json close = Click("//CloseAd");
    EXPECT_TRUE(close["ok"].get<bool>()) << close.dump();
    // Closing and paying are given some frames to finish before the screen and the balance are
    // read.
    Run(0.5);
    EXPECT_FALSE(overlay().coversGame());
    EXPECT_FALSE(IsActive("//FullScreenAd"));
    EXPECT_FALSE(IsActive("//CloseAd"));
    EXPECT_EQ(Coins(), c.coins);
}
// The case name becomes the last part of the test's name, so it must be unique in the list and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Close, RewardedOnScreenTest,
                         ::testing::Values(RewardCase{"BeforeTheEnd", 6.0, 0}, RewardCase{"JustBeforeTheEnd", 14.9, 0},
                                           RewardCase{"AfterTheEnd", 15.2, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Consent form -----------------------------------------------------------------------------

struct ConsentCase {
    const char* name;
    // Gives the answer by whatever means the case is about: a click by path, a key or a gamepad
    // button.
    std::function<void(AdsUiTest&)> answer;
    bool accepted;
};

class ConsentOnScreenTest : public AdsUiTest, public ::testing::WithParamInterface<ConsentCase> {};

// Whatever the means, the result must be the same: the form goes, the answer is stored in the
// runtime's consent record and the status is Obtained, for a refusal too.
TEST_P(ConsentOnScreenTest, TheFormAnswersByPathAndByKeys) {
    // Has to come before StartAds, which hands `config` to the runtime.
    config.consentRequired = true;
    StartAds(/*withConsentCheck=*/true);
    Run(2.0);
    ASSERT_TRUE(overlay().showingConsentForm());
    EXPECT_TRUE(IsActive("//ConsentAccept"));
    EXPECT_TRUE(IsActive("//ConsentDecline"));
    EXPECT_FALSE(IsActive("//FullScreenAd"));

    GetParam().answer(*this);
    Run(0.2);
    EXPECT_FALSE(overlay().showingConsentForm());
    EXPECT_FALSE(IsActive("//ConsentForm"));
    EXPECT_FALSE(IsActive("//ConsentAccept"));
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(runtime->consent.accepted.has_value());
    EXPECT_EQ(*runtime->consent.accepted, GetParam().accepted);
    EXPECT_EQ(runtime->consent.status, rs::ConsentStatus::Obtained);
}
INSTANTIATE_TEST_SUITE_P(
    Answers, ConsentOnScreenTest,
    ::testing::Values(ConsentCase{"ClickAccept", [](AdsUiTest& t) { EXPECT_TRUE(t.Click("//ConsentAccept")["ok"].get<bool>()); }, true},
                      ConsentCase{"ClickDecline", [](AdsUiTest& t) { EXPECT_TRUE(t.Click("//ConsentDecline")["ok"].get<bool>()); }, false},
                      ConsentCase{"EscapeDeclines", [](AdsUiTest& t) { t.Press("escape"); }, false},
                      ConsentCase{"GamepadBDeclines", [](AdsUiTest& t) { t.PressPad("b"); }, false},
                      ConsentCase{"RightThenEnterAccepts",
                                  [](AdsUiTest& t) {
                                      t.Press("return");  // nothing has the focus yet: a stray confirm answers nothing
                                      EXPECT_TRUE(t.FormShowing());
                                      // With no focus yet, one step to the right lands on Accept,
                                      // and the second confirm then presses it.
                                      t.Press("right");
                                      t.Press("return");
                                  },
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Banners ----------------------------------------------------------------------------------

TEST_F(AdsUiTest, TwoBannerRequestsShowOneBannerAboveEveryCanvasAcrossSceneLoads) {
    // Follows the banner views through a double request, a change of format, a scene load and a
    // game canvas sorted high above the rest.
    StartAds();
    Run(0.1);  // the wrapper has started and uses the test units
    // Both requests are made before the first load can report, 0.5 s later, which is when a second
    // view could slip in.
    handler().ShowBannerOnTop();
    handler().ShowBannerOnTop();
    EXPECT_TRUE(ShownBanners().empty()) << "nothing shows until the banner has loaded";
    Run(1.0);
    EXPECT_EQ(ShownBanners(), std::vector<std::string>{"BannerAd"});

    handler().ShowLargeBanner();
    Run(1.0);
    EXPECT_EQ(ShownBanners(), std::vector<std::string>{"MediumRectangleAd"}) << "the top banner is hidden";

    // The new scene brings a marker object. Finding it proves that the load has happened before
    // the banner is looked for again.
    rs::SceneManager::Register("AdsUiNextScene", [](rs::Scene&) { rs::GameObject::Create("NextSceneMarker"); });
    engine.scenes().Load("AdsUiNextScene");
    Run(0.1);
    ASSERT_TRUE(Find("//NextSceneMarker"));
    EXPECT_EQ(ShownBanners(), std::vector<std::string>{"MediumRectangleAd"});

    // A game canvas sorted high and covering the screen still lies under the ads.
    rs::Canvas* hud = rs::ui::CreateCanvas("Hud");
    hud->sortingOrder = 5000;
    // 4000 by 4000 around the centre covers the whole 1920 by 1080 screen, so the point tested
    // below lies on this panel as well as on the ad.
    rs::ui::CreatePanel("HudCover", &hud->gameObject(), {0.5f, 0.5f}, {0, 0}, {4000, 4000}, glm::vec4(1.0f));
    Run(0.05);
    auto* rect = Find("//MediumRectangleAd")->GetComponent<rs::RectTransform>();
    const rs::Rect& r = rect->screenRect();
    // Screen y grows upwards, so the top right corner is at the largest x and y: 1920 - 8 = 1912
    // and 1080 - 8 = 1072.
    EXPECT_NEAR(r.x + r.w, kScreen.x - 8.0f, 0.5f) << "top right, inside a small margin";
    EXPECT_NEAR(r.y + r.h, kScreen.y - 8.0f, 0.5f);
    // A medium rectangle is 300 by 250 units, shown here at twice that size.
    EXPECT_NEAR(r.w, 600.0f, 0.5f);
    EXPECT_NEAR(r.h, 500.0f, 0.5f);
    // The centre is about (1612, 822), where the ad and HudCover overlap, so the hit tells which
    // of them is on top.
    rs::GameObject* hit = rs::UiSystem::Of(engine).HitTest(r.Center()).object;
    ASSERT_TRUE(hit);
    EXPECT_NE(hit->name, "HudCover");
}

TEST_F(AdsUiTest, TheStatusLabelFollowsAdmobStatusLines) {
    StartAds();
    Run(1.5);
    ASSERT_FALSE(admob().statusText.empty());
    EXPECT_EQ(TextOf("//AdCanvas/statusText"), admob().statusText);
    admob().RequestBannerAd();
    // Short enough that the load, due 0.5 s after the request, cannot have replaced the status
    // line yet.
    Run(0.05);
    EXPECT_EQ(TextOf("//AdCanvas/statusText"), "Requesting Banner ad.");
    // The label's text is kept up to date even while the label itself is hidden.
    EXPECT_FALSE(IsActive("//AdCanvas/statusText")) << "shown only with the F3 stats";
}

// The HUD and menus step clear of the banners the ad canvas reports, and back when they go.
TEST_F(AdsUiTest, ElementsStepClearOfTheBannersOnScreenAndBackWhenTheyGo) {
    StartAds();
    Run(0.1);
    rs::Canvas* hud = rs::ui::CreateCanvas("Hud");
    rs::GameObject* counters = &rs::ui::CreatePanel("Counters", &hud->gameObject(), {0, 1}, {40, -30}, {1180, 100}, glm::vec4(1))->gameObject();
    rs::GameObject* beneath = &rs::ui::CreatePanel("Beneath", &hud->gameObject(), {0, 1}, {40, -190}, {1180, 100}, glm::vec4(1))->gameObject();
    rs::GameObject* card = &rs::ui::CreatePanel("Card", &hud->gameObject(), {0.5f, 0.5f}, {0, 0}, {1000, 680}, glm::vec4(1))->gameObject();
    auto* lead = counters->AddComponent<rs::AvoidAds>();
    auto* follower = beneath->AddComponent<rs::AvoidAds>();
    // A follower takes over the shift of the element it follows, so the two keep their distance
    // even when the ad touches just one of them.
    follower->follows = lead;
    card->AddComponent<rs::AvoidAds>()->away = rs::AvoidAds::Away::Left;
    auto rectOf = [&](rs::GameObject* o) { return o->GetComponent<rs::RectTransform>()->screenRect(); };
    // Asks the canvas afresh on each call, so the same lambda serves before and after the banner
    // changes.
    auto covered = [&] { return rs::AdScreen::Of(engine).canvas()->CoveredAreas(); };
    // Also true when no banner is on screen, which is why the number of covered areas is asserted
    // before this is relied on.
    auto clear = [&](rs::GameObject* o) {
        for (const rs::Rect& ad : covered())
            if (!rectOf(o).Intersect(ad).Empty()) return false;
        return true;
    };
    Run(0.1);
    // Taken while no banner shows, as the place the counters must return to.
    const rs::Rect home = rectOf(counters);

    handler().ShowBannerOnTop();
    Run(1.0);
    ASSERT_EQ(covered().size(), 1u);
    const rs::Rect banner = covered().front();
    EXPECT_TRUE(clear(counters));
    // `y` is the lower edge of a rectangle, so this compares the top of the counters with the
    // bottom of the banner.
    EXPECT_LE(rectOf(counters).y + rectOf(counters).h, banner.y) << "the counters sit under the banner";
    EXPECT_GT(lead->shift(), 0.0f);
    EXPECT_FLOAT_EQ(follower->shift(), lead->shift()) << "what hangs beneath moves with them";
    EXPECT_FLOAT_EQ(rectOf(card).x, 460.0f) << "the card is clear of the banner already";

    handler().ShowLargeBanner();
    Run(1.0);
    ASSERT_EQ(covered().size(), 1u);
    EXPECT_FLOAT_EQ(rectOf(counters).y, home.y) << "back home once the top banner has gone";
    EXPECT_TRUE(clear(card));
    // The ad covers x 1312 to 1912 and y 572 to 1072, the card at rest x 460 to 1460 and y 200 to
    // 880. They overlap by 148 across, so the card has to move at least that far left.
    EXPECT_LT(rectOf(card).x, 460.0f) << "the card steps left of the corner";
    EXPECT_TRUE(clear(beneath));
}

// On a tall phone screen the medium rectangle spans the width: there is no room to its left,
// so a card that would step left steps down below it instead, still whole on the screen.
TEST_F(AdsUiTest, OnATallScreenACardWithNoRoomToTheLeftStepsDownBelowTheAd) {
    engine.input().screenSize = {720.0f, 1280.0f};
    StartAds();
    Run(0.1);
    rs::Canvas* menu = rs::ui::CreateCanvas("Menu");
    menu->fitWholeReference = true;
    rs::GameObject* card = &rs::ui::CreatePanel("Card", &menu->gameObject(), {0.5f, 0.5f}, {0, 0}, {1000, 680}, glm::vec4(1))->gameObject();
    // In canvas units the line's centre is 400 below the card's. With half heights of 340 and 40
    // that leaves a gap of 20, so a card moving down alone would run into it.
    rs::GameObject* line = &rs::ui::CreatePanel("Line", &menu->gameObject(), {0.5f, 0.5f}, {0, -400}, {1000, 80}, glm::vec4(1))->gameObject();
    auto* avoid = card->AddComponent<rs::AvoidAds>();
    avoid->away = rs::AvoidAds::Away::Left;
    auto* follower = line->AddComponent<rs::AvoidAds>();
    follower->away = rs::AvoidAds::Away::Left;
    follower->follows = avoid;
    Run(0.1);
    const float lineHome = line->GetComponent<rs::RectTransform>()->screenRect().x;
    handler().ShowLargeBanner();
    Run(1.0);
    const auto areas = rs::AdScreen::Of(engine).canvas()->CoveredAreas();
    // An ASSERT, since `front()` on an empty list is undefined.
    ASSERT_EQ(areas.size(), 1u);
    const rs::Rect r = card->GetComponent<rs::RectTransform>()->screenRect();
    EXPECT_TRUE(r.Intersect(areas.front()).Empty()) << "the card is clear of the ad";
    EXPECT_TRUE(avoid->movedDown());
    EXPECT_GE(r.x, 0.0f);
    EXPECT_GE(r.y, 0.0f) << "and still on the screen";
    EXPECT_TRUE(follower->movedDown()) << "the line under it goes the same way";
    // An unchanged x shows that the line went down with the card and did not step left on its own.
    EXPECT_FLOAT_EQ(line->GetComponent<rs::RectTransform>()->screenRect().x, lineHome);
    // Equal shifts keep the gap between the card and its line.
    EXPECT_FLOAT_EQ(follower->shift(), avoid->shift());
}

// --- Input under a full-screen ad -------------------------------------------------------------

TEST_F(AdsUiTest, TheGameUnderAFullScreenAdGetsNoInputAndGetsItBackAfter) {
    StartAds();
    LoadEverything();
    auto* probe = rs::GameObject::Create("Probe")->AddComponent<InputProbe>();
    rs::Canvas* hud = rs::ui::CreateCanvas("Hud");
    // Centred and 1900 by 1060, it spans x 10 to 1910 and y 10 to 1070, so it reaches out past the
    // ad's card on all sides.
    rs::Button* button = rs::ui::CreateButton("GameButton", &hud->gameObject(), {0.5f, 0.5f}, {0, 0}, {1900, 1060}, "Go", glm::vec4(1.0f));
    int presses = 0, clicks = 0, releases = 0;
    button->onPress.push_back([&] { ++presses; });
    button->onRelease.push_back([&] { ++releases; });
    button->onClick.push_back([&] { ++clicks; });
    const glm::vec2 corner{200.0f, 150.0f};  // on the button, beside the ad's card
    // A tap without an ad comes first. Without it, the missing presses later could just mean that
    // the button never worked.
    Tap(corner);
    ASSERT_EQ(clicks, 1) << "the button works without an ad";

    // A finger holding the button when the ad comes lets go of it, without a click.
    engine.input().TouchDown(0, corner);
    Run(0.02);
    ASSERT_TRUE(button->isHeld());
    // Stands for a game in play with the pointer captured. The ad must release the lock and later
    // put it back.
    engine.input().cursorLocked = true;
    handler().AdmobThenOrrin();
    Run(0.05);
    ASSERT_TRUE(overlay().coversGame());
    EXPECT_FALSE(button->isHeld());
    engine.input().TouchUp(0, corner);
    Run(0.02);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(engine.input().cursorLocked) << "the pointer is free to reach the ad";

    // Counted from here, once the ad covers the game, so the taps before it do not disturb the
    // checks.
    const std::size_t from = probe->frames.size();
    const int pressesBefore = presses;
    Key("w", true);
    // The key, the axis, the look and the tap reach Input by different routes, and the probe must
    // see none of them.
    engine.input().SetAxisOverride("Horizontal", 1.0f);
    engine.input().AddLook({30, 0});
    Tap(corner);
    Press("escape");  // during the countdown: the ad stays
    EXPECT_TRUE(overlay().coversGame());
    EXPECT_EQ(presses, pressesBefore);

    // Together with the time already run this passes the 5 s close delay.
    Run(5.0);
    ASSERT_TRUE(overlay().closeAvailable());
    Key("escape", true);
    // A single frame, so that the frame in which Escape closes the ad still belongs to the covered
    // stretch checked below.
    engine.StepFrames(1);
    EXPECT_FALSE(overlay().coversGame()) << "Escape closes once closing is allowed";
    EXPECT_FALSE(probe->AnySince(from, &InputProbe::Seen::anything)) << "the game read an idle Input while covered";
    EXPECT_EQ(presses, pressesBefore);

    // Escape is still held at this point, so these frames would show it if the closing press were
    // handed on to the game.
    const std::size_t after = probe->frames.size();
    Run(0.05);
    EXPECT_FALSE(probe->AnySince(after, &InputProbe::Seen::escapeDown)) << "the press that closed the ad stays with the ad";
    EXPECT_TRUE(probe->AnySince(after, &InputProbe::Seen::w)) << "a key held through the ad is still held";
    Key("escape", false);
    EXPECT_TRUE(engine.input().cursorLocked) << "the game's cursor lock is back";
    // The override and the key would otherwise stay set during the last tap, which shows that
    // clicks reach the button again.
    engine.input().ClearAxisOverride("Horizontal");
    Key("w", false);
    Tap(corner);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
