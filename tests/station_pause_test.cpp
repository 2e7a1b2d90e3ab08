// Ways back at the station: Escape and the gamepad close the topmost screen, the pause menu
// stops time and puts it back, its switches and mouse setting act, and it leaves for the menu
// or out of the game, and its lettering reads clear at any window size. Also the desktop's
// hold-to-fill keys (which never turn into a jump) and the touch-only controls.
#include "forecourt_support.h"
#include "ui_layout_support.h"

#include "controls/MouseSensitivity.h"
#include "core/GameManager.h"
#include "forecourt/PatienceGauge.h"
#include "frontend/PauseMenu.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/input/TouchOnlyGraphics.h"
#include "platform/interaction/FirstPersonPlayer.h"
#include "platform/render/FontCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

using forecourt_test::ForecourtTest;

// Drives the real station through its input devices and buttons. Input set here takes effect when
// a frame is stepped, so the helpers and tests step one before they look at the result of a key, a
// pad button or a touch.
class StationPauseTest : public ForecourtTest {
protected:
    rs::Input& In() { return engine.input(); }
    // One frame with the key down and one with it up. Without the second, a following Tap of the
    // same key would look like one long hold and not a new press.
    void Tap(const std::string& key) {
        In().SetKey(key, true);
        Frame();
        In().SetKey(key, false);
        Frame();
    }
    void PadTap(const std::string& button) {
        In().SetGamepadButton(button, true);
        Frame();
        In().SetGamepadButton(button, false);
        Frame();
    }
    PauseMenu& Menu() { return *PauseMenu::instance; }
    // Looks at the whole chain of parents, so an object that is switched on inside a hidden panel
    // counts as not shown.
    bool Shown(const std::string& name) { return Find(name)->activeInHierarchy(); }
    rs::FirstPersonPlayer& Walker() { return *Find("Player")->GetComponent<rs::FirstPersonPlayer>(); }
};

TEST_F(StationPauseTest, EscapeClosesTheTopmostScreenThenPausesAndTimeComesBackAsItWas) {
    Frame();
    // The first run's objective stands beside the view: play goes on, and going back closes it.
    ASSERT_TRUE(Hud().Objective->activeSelf());
    ASSERT_TRUE(Walker().mouseCaptured());
    // This press is used up by the objective: the game is not paused by it.
    Tap("escape");
    EXPECT_FALSE(Hud().Objective->activeSelf());
    // Two screens, opened one after the other: going back closes the later one first, each
    // as its own close button does.
    Hud().NotEnoughGasScreen->SetActive(true);
    // The order of these two calls matters, because the dialog opened last is the one expected to
    // close first, whichever device asks.
    Hud().NoCoinsDialog->SetActive(true);
    Frame();
    EXPECT_FALSE(Walker().mouseCaptured()) << "a dialog frees the cursor";
    Tap("escape");
    EXPECT_FALSE(Hud().NoCoinsDialog->activeSelf());
    EXPECT_TRUE(Hud().NotEnoughGasScreen->activeSelf());
    // The pad's b goes back just as Escape does, so the two devices can be mixed while working
    // down the stack.
    PadTap("b");
    EXPECT_FALSE(Hud().NotEnoughGasScreen->activeSelf());
    EXPECT_TRUE(Walker().mouseCaptured()) << "captured again once play resumes";
    EXPECT_FALSE(Menu().isPaused()) << "closing screens never pauses";

    // A rate-us dialog has slowed the game; the pause stops it and gives the slow pace back.
    engine.time().timeScale = 0.001f;
    // Starting from 0.001 and not from 1 shows that the pause remembers the scale it found: a menu
    // that simply put back 1 would fail below.
    Tap("escape");
    ASSERT_TRUE(Menu().isPaused());
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    EXPECT_FALSE(Walker().mouseCaptured());
    const double before = GameTime();
    // Frames still run during this second, which is how the next Escape is noticed. The game clock
    // is compared exactly, since a scale of 0 adds nothing to it.
    Advance(1.0);
    EXPECT_EQ(GameTime(), before) << "no game time passes while paused";
    Tap("escape");
    EXPECT_FALSE(Menu().isPaused());
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.001f);

    // The gamepad's Start toggles it; Resume (the button) closes it too.
    engine.time().timeScale = 1.0f;
    PadTap("start");
    EXPECT_TRUE(Menu().isPaused());
    PadTap("start");
    EXPECT_FALSE(Menu().isPaused());
    ButtonNamed("Pause").Click();  // the touch player's button
    EXPECT_TRUE(Menu().isPaused());
    ButtonNamed("Resume").Click();
    Frame();
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_TRUE(Walker().mouseCaptured());
}

TEST_F(StationPauseTest, SwitchesActOnTheMixerAndTheMouseSettingIsSavedAndUsed) {
    rs::AudioMixer& mixer = rs::Audio::Of(engine).mixer();
    ButtonNamed("Pause").Click();
    struct Case {
        // A row is one switch: the button to click, the mixer parameter to read afterwards with
        // the level it should have, and the lamp that should be lit beside the one that should be
        // dark.
        const char* button;
        const char* parameter;
        float dB;
        const char* litLamp;
        const char* darkLamp;
    };
    // Off comes before on for both sound and music, so an on case starts from the opposite lamp
    // state. The sound cases read different parameters, SFX after off and UII after on.
    const Case cases[] = {
        {"SoundOf", "SFX", -80.0f, "SOf", "SOn"},
        {"SoundOn", "UII", -3.0f, "SOn", "SOf"},
        {"MusicOf", "BGM", -80.0f, "MOf", "MOn"},
        {"MusicOn", "BGM", -3.0f, "MOn", "MOf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ButtonNamed(c.button).Click();
        // 0 is not among the expected levels, so a value that GetFloat failed to fill in could not
        // pass for a right one.
        float dB = 0.0f;
        ASSERT_TRUE(mixer.GetFloat(c.parameter, dB));
        EXPECT_FLOAT_EQ(dB, c.dB);
        EXPECT_TRUE(Shown(c.litLamp));
        EXPECT_FALSE(Shown(c.darkLamp));
    }
    EXPECT_TRUE(GameManager::Instance->SoundStop) << "sound on sets SoundStop, as the menu's switch does";

    // The lamps show the mixer as it is when the menu opens, whoever changed it.
    ButtonNamed("Resume").Click();
    mixer.SetFloat("BGM", -80.0f);
    ButtonNamed("Pause").Click();
    EXPECT_TRUE(Shown("MOf"));

    auto& slider = *Find("MouseSensitivityChanged")->GetComponent<rs::Slider>();
    // Setting the slider saves the value and hands it to the player at once, while the menu is
    // still open.
    slider.SetValue(0.3f);
    EXPECT_FLOAT_EQ(rs::PlayerPrefs::GetFloat(MouseSensitivity::kKey), 0.3f);
    EXPECT_FLOAT_EQ(Walker().mouseSensitivity, 0.3f);
    ButtonNamed("Resume").Click();
    Frame();
    const float yaw = Walker().yaw();
    // Moving the mouse left by 100 at a sensitivity of 0.3 turns the view by 100 * 0.3 = 30
    // degrees, and turning left raises the yaw. The menu has to be closed first for the player to
    // be looking around.
    In().AddMouseDelta({-100.0f, 0.0f});
    Frame();
    EXPECT_NEAR(Walker().yaw() - yaw, 30.0f, 1e-3f);

    // Graphics quality from the pause menu: saved, and the choice's lamp alone lit.
    ButtonNamed("Pause").Click();
    ButtonNamed("GraphicsLow").Click();
    EXPECT_EQ(rs::PlayerPrefs::GetString("GraphicsQuality"), "Low");
    EXPECT_TRUE(Find("GraphicsLow")->FindChild("Lit")->activeSelf());
    EXPECT_FALSE(Find("GraphicsMedium")->FindChild("Lit")->activeSelf());
}

// The destination is left in SceneName while Loading is the active scene. The pause had set the
// time scale to 0, and it must be back at 1 here or the next scene would open with its time
// stopped.
TEST_F(StationPauseTest, MainMenuGoesThroughLoadingAndQuitTakesTheQuitPath) {
    ButtonNamed("Pause").Click();
    ButtonNamed("MainMenu").Click();
    Frame();
    EXPECT_EQ(GameManager::Instance->SceneName, "MainManu");
    EXPECT_EQ(engine.scenes().activeScene().name(), "Loading");
    EXPECT_EQ(engine.time().timeScale, 1.0f);
}

TEST_F(StationPauseTest, QuitLeavesThroughTheQuitPath) {
    ButtonNamed("Pause").Click();
    ButtonNamed("Quit").Click();
    Frame();
    // Quitting is a request that the engine records, so the test can still ask about it
    // afterwards.
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(StationPauseTest, HeldSpaceOrPadAFillsAsTheButtonDoes) {
    CarAtPump(20.0f);
    TakeNozzleAndUseTank();
    ASSERT_TRUE(Hud().CarFuelManagerPanel->activeSelf());
    // Both devices fill the same car in turn. The demand of 20 leaves enough room for the second
    // hold after the first.
    for (const char* device : {"space", "pad a"}) {
        SCOPED_TRACE(device);
        const bool pad = std::string(device) == "pad a";
        // Read again in each pass, because the second device carries on from the amount the first
        // one reached.
        const int count = Forecourt().currentValue;
        pad ? In().SetGamepadButton("a", true) : In().SetKey("space", true);
        Advance(0.4);
        EXPECT_TRUE(Forecourt().StartFillingFuel);
        // Letting go has to stop the flow by the next frame, even though the car is not yet full.
        pad ? In().SetGamepadButton("a", false) : In().SetKey("space", false);
        Frame();
        EXPECT_FALSE(Forecourt().StartFillingFuel);
        EXPECT_GT(Forecourt().currentValue, count);
    }
}

TEST_F(StationPauseTest, SpaceHeldFromTheFillIntoWalkingIsNoJumpButAFreshPressIs) {
    CarAtPump(10.0f);
    TakeNozzleAndUseTank();
    ASSERT_TRUE(Hud().CarFuelManagerPanel->activeSelf());
    In().SetKey("space", true);
    // Space stays down throughout, so the hold runs on past the moment the panel closes. The limit
    // of 3000 frames turns a panel that stays open into a failed assertion, not an endless loop.
    for (int i = 0; i < 3000 && Hud().CarFuelManagerPanel->activeSelf(); ++i) Frame();
    ASSERT_FALSE(Hud().CarFuelManagerPanel->activeSelf()) << "the car is full and the panel closed";
    auto height = [&] { return Find("Player")->transform().position().y; };
    // Lets the player settle before the ground height is taken.
    Advance(0.3);
    const float ground = height();
    Advance(0.6);  // still held, walking again
    EXPECT_NEAR(height(), ground, 0.05f) << "the held fill key lifted the player";
    // The release needs a frame of its own, otherwise the next press would be seen as the same
    // hold continuing.
    In().SetKey("space", false);
    Frame();
    In().SetKey("space", true);
    // Short enough to catch the player in the air; a longer wait could measure after the landing.
    Advance(0.15);
    EXPECT_GT(height(), ground + 0.3f) << "a fresh press while walking jumps";
    In().SetKey("space", false);
}

TEST_F(StationPauseTest, PauseMenuLabelsStayClearOfTheirControlsAndOnScreenAtEverySize) {
    rs::UiSystem::Of(engine);
    Frame();
    Menu().Pause();
    rs::FontCache fonts;
    // The labels are measured with real glyphs, so without the fonts there is nothing to check and
    // the test is skipped.
    if (fonts.Get(40.0f, true) == nullptr) GTEST_SKIP() << "DejaVu fonts are not installed";
    // Wide, 4:3 and upright windows, where a scaled layout has different room to spare.
    for (const glm::vec2 screen : {glm::vec2{1280, 720}, glm::vec2{800, 600}, glm::vec2{720, 1280}, glm::vec2{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
        In().screenSize = screen;
        // The rectangles read below are laid out for the new size during this frame.
        Frame();
        // The helper describes the collisions it finds as text, so an empty string means none and
        // a failure prints what overlaps.
        EXPECT_EQ(ui_layout_test::TextCollisions(fonts, *Menu().PausePanel, screen), "");
        // The card and the buttons under it are whole on the screen.
        for (const char* name : {"PauseCard", "Resume", "Quit"}) {
            const rs::Rect& r = Find(name)->GetComponent<rs::RectTransform>()->screenRect();
            EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.w <= screen.x && r.y + r.h <= screen.y) << name;
        }
    }
}

TEST_F(StationPauseTest, TouchControlsDrawOnlyForATouchPlayer) {
    // Asks whether the image is drawn, not whether its object is active. The controls are hidden
    // by drawing alone and their objects go on working, which the walk at the end of the test
    // relies on.
    auto drawn = [&](const std::string& name) { return Find(name)->GetComponent<rs::Image>()->enabled(); };
    auto hintDrawn = [&] { return Find("EscHint")->GetComponent<rs::Text>()->enabled(); };
    Frame();
    for (const char* name : {"fixedJoystick", "PressUse", "Pause"}) EXPECT_FALSE(drawn(name)) << name;
    EXPECT_TRUE(hintDrawn()) << "the objective names the key that closes it";
    // A touch makes this a touch player, and the pad press further down turns the controls off
    // again.
    In().TouchDown(0, {900.0f, 400.0f});
    Frame();
    for (const char* name : {"fixedJoystick", "PressUse", "Pause"}) EXPECT_TRUE(drawn(name)) << name;
    EXPECT_FALSE(hintDrawn()) << "a touch player taps the X";
    EXPECT_FALSE(Walker().mouseCaptured()) << "a touch screen's cursor is left alone";
    In().TouchUp(0, {900.0f, 400.0f});
    In().SetGamepadButton("x", true);
    Frame();
    for (const char* name : {"fixedJoystick", "PressUse", "Pause"}) EXPECT_FALSE(drawn(name)) << name;
    // Hidden, the stick still walks from the keys.
    const glm::vec3 at = Find("Player")->transform().position();
    In().SetKey("w", true);
    Advance(0.5);
    In().SetKey("w", false);
    // More than 3 units in half a second, so the keys move the player at better than 6 units a
    // second on average.
    EXPECT_GT(glm::distance(Find("Player")->transform().position(), at), 3.0f);
}

TEST_F(StationPauseTest, CoinChangesCountUpWhereTheyLandAndTheLabelKeepsItsText) {
    rs::UiSystem::Of(engine);
    In().screenSize = {1280, 720};
    Frame();
    // TotalCoins holds the true amount at once and its text is read back as a number. The counting
    // digits are in its child named Shown, and the floating difference is in Change.
    rs::Text& coins = *Hud().TotalCoins;
    const int start = std::stoi(coins.text);
    rs::FontCache fonts;
    struct Case {
        int delta;
        std::string floated;
    };
    // The minus is the character U+2212, not the hyphen of the keyboard, so comparing with "-145"
    // would fail.
    for (const Case& c : {Case{56, "+56"}, Case{-145, "\u2212" "145"}}) {
        SCOPED_TRACE(c.floated);
        const int before = std::stoi(coins.text);
        coins.text = std::to_string(before + c.delta);  // as the score manager or a purchase writes it
        Frame();
        EXPECT_EQ(coins.text, std::to_string(before + c.delta)) << "the label keeps its text";
        EXPECT_EQ(TextOf("Change"), c.floated);
        // One frame after the change the counter must still be on its way: below the new amount
        // when coins were gained, above it when they were spent.
        const int midway = std::stoi(Find("TotalCoins")->FindChild("Shown")->GetComponent<rs::Text>()->text);
        EXPECT_TRUE(c.delta > 0 ? midway < before + c.delta : midway > before + c.delta) << midway;
        // The advance sits in the loop header, so the boxes are compared at about 0, 0.3 and 0.6 s
        // after the change, and 0.9 s have gone by when the loop ends.
        for (int step = 0; step < 3; ++step, Advance(0.3)) {
            const auto ink = [&](const char* name) {
                GameObject* o = Find(name);
                const rs::Rect& r = o->GetComponent<rs::RectTransform>()->screenRect();
                const glm::vec2 screen = In().screenSize;
                const float unit = o->GetComponentInParent<rs::Canvas>()->ScaleFactor(screen);
                // The rectangle is measured from the bottom of the screen and InkBox takes it from
                // the top. On a screen 720 high, a box at y 600 with height 40 becomes 720 - 600 -
                // 40 = 80.
                return o->GetComponent<rs::Text>()->InkBox(fonts, {r.x, screen.y - r.y - r.h, r.w, r.h}, unit);
            };
            if (fonts.Get(40.0f, true)) {
                EXPECT_FALSE(ui_layout_test::Overlap(ink("Change"), ink("TotalCoins"))) << "the float covers the counter's digits";
            }
        }
        // About 1.5 s after the change the count is over: the digits that stood in are hidden and
        // the label itself is fully opaque.
        Advance(0.6);
        EXPECT_FALSE(Find("TotalCoins")->FindChild("Shown")->activeSelf());
        EXPECT_FLOAT_EQ(coins.color.a, 1.0f);
    }
    // The two changes add up to 56 - 145 = -89.
    EXPECT_EQ(std::stoi(coins.text), start - 89);
}

TEST_F(StationPauseTest, PatienceGaugeRunsFromGreenToRed) {
    CarFuelDemand& car = CarAtPump(20.0f);
    auto* gauge = car.TimerObj->GetComponent<PatienceGauge>();
    ASSERT_TRUE(gauge);
    Frame();
    const glm::vec4 full = gauge->bar->color;
    EXPECT_GT(full.g, full.r) << "green while patient";
    // The fill grows as patience runs out, so 0.9 means nearly gone, not nearly full.
    car.timer->fillAmount = 0.9f;
    Frame();
    EXPECT_GT(gauge->bar->color.r, gauge->bar->color.g) << "red when nearly gone";
    EXPECT_EQ(gauge->face->sprite, gauge->angry);
}

}  // namespace
