// The main menu's operations and its rate-us prompt.
#include "ads/AdmobAds.h"
#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "engine_test_support.h"
#include "ui_layout_support.h"
#include "frontend/MainMenuRateUsHandler.h"
#include "frontend/MainMenueHandler.h"
#include "platform/audio/Audio.h"
#include "platform/device/Device.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/FontCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameBoot.h"

namespace {

using rs::testing::EngineTest;

class MainMenuTest : public EngineTest {
protected:
    // Opens the menu as the game reaches it: the run's survivors first, then one frame so
    // every Start has run.
    MainMenueHandler& OpenMenu() {
        // Each call loads the menu scene afresh, so a handler returned by an earlier call must not
        // be used after the next one.
        GameBoot::CreateSurvivors();
        EXPECT_TRUE(engine.scenes().LoadNow("MainManu"));
        engine.StepFrames(1);
        return *MainMenueHandler::Instance;
    }
    // Looked up on each call instead of being stored, because reopening the menu brings a new
    // prompt handler with it.
    MainMenuRateUsHandler* Prompt() { return engine.FindObjectOfType<MainMenuRateUsHandler>(); }
    // One of the sound manager's own sources, by the label it gave it.
    rs::AudioSource* ManagerSource(const std::string& label) {
        // Matches on the component's own name, since all these sources sit on the one sound
        // manager object. The result is null when none carries the label.
        for (auto* source : SoundManager::Instance()->gameObject().GetComponents<rs::AudioSource>())
            if (source->name == label) return source;
        return nullptr;
    }
    // Reads a mixer parameter in decibels. An unknown name fails the test here and yields 0, which
    // is neither of the two levels, -80 and -3, that the tests look for.
    float Db(const char* parameter) {
        float value = 0.0f;
        EXPECT_TRUE(rs::Audio::Of(engine).mixer().GetFloat(parameter, value)) << parameter;
        return value;
    }
};

TEST_F(MainMenuTest, RateUsPromptComesOnEveryThirdOpeningAndTheCounterRestarts) {
    // A fresh install: no counter stored yet.
    std::vector<bool> shown;
    // Seven openings cover two full rounds and the start of a third. The stored count goes 1, 2,
    // then back to 0 as the prompt shows; 1, 2, 0 again; and the seventh opening leaves it at 1.
    for (int opening = 1; opening <= 7; ++opening) {
        OpenMenu();
        shown.push_back(static_cast<bool>(Prompt()->Rateusdialogue));
        if (shown.back()) {
            EXPECT_FLOAT_EQ(engine.time().timeScale, 0.001f);
            EXPECT_EQ(Prompt()->Rateusdialogue->name, "Rateusdialogue");
            EXPECT_EQ(rs::PlayerPrefs::GetInt("MainmenuRateusCount", -1), 0) << "the counter restarts";
            // The prompt has slowed the game to 0.001. Normal speed is put back so that the check
            // at the sixth opening sees a slowdown made by that opening and not one left over from
            // the third.
            engine.time().timeScale = 1.0f;
        }
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true, false}));
    EXPECT_EQ(rs::PlayerPrefs::GetInt("MainmenuRateusCount", -1), 1);

    // "Rated" does not silence this prompt, only the station's.
    rs::PlayerPrefs::SetInt("Rated", 1);
    // Two is the count that a pair of openings without a prompt leaves behind, so the very next
    // opening is due to show it. The handler's own field still reads 2 afterwards.
    rs::PlayerPrefs::SetInt("MainmenuRateusCount", 2);
    OpenMenu();
    EXPECT_TRUE(Prompt()->Rateusdialogue);
    EXPECT_EQ(Prompt()->mainmenurateuscount, 2);
}

TEST_F(MainMenuTest, ATamperedOpeningCountAtTheIntLimitStaysThere) {
    // One more than this value would overflow a signed int, so the count has to stay where it is
    // instead of being raised.
    rs::PlayerPrefs::SetInt("MainmenuRateusCount", std::numeric_limits<int>::max());
    OpenMenu();
    EXPECT_FALSE(Prompt()->Rateusdialogue);
    EXPECT_EQ(rs::PlayerPrefs::GetInt("MainmenuRateusCount"), std::numeric_limits<int>::max());
}

TEST_F(MainMenuTest, PanelsOpenAndCloseAndSwitchesShowTheirState) {
    MainMenueHandler& menu = OpenMenu();
    EXPECT_FALSE(menu.SettingPanal->activeSelf());
    menu.Setting();
    EXPECT_TRUE(menu.SettingPanal->activeSelf());

    menu.SoundOf();
    EXPECT_FALSE(menu.SOn->activeSelf());
    EXPECT_TRUE(menu.SOf->activeSelf());
    EXPECT_FALSE(GameManager::Instance->SoundStop);
    menu.SoundOn();
    EXPECT_TRUE(menu.SOn->activeSelf());
    EXPECT_FALSE(menu.SOf->activeSelf());
    EXPECT_TRUE(GameManager::Instance->SoundStop) << "set by the on button, as the game has always done";

    menu.MusicOf();
    EXPECT_FALSE(menu.MOn->activeSelf());
    EXPECT_TRUE(menu.MOf->activeSelf());
    menu.MusicOn();
    EXPECT_TRUE(menu.MOn->activeSelf());
    EXPECT_FALSE(menu.MOf->activeSelf());

    menu.SettingCancel();
    EXPECT_FALSE(menu.SettingPanal->activeSelf());

    menu.Exit();
    EXPECT_TRUE(menu.ExitPanal->activeSelf());
    menu.ExitCancel();
    EXPECT_FALSE(menu.ExitPanal->activeSelf());
    // A quit request is looked for only after a frame has run, so one left pending by the exit
    // panel would have had its chance to appear.
    engine.StepFrames(1);
    EXPECT_FALSE(engine.quitRequested());
}

TEST_F(MainMenuTest, SettingsCardLabelsStayClearOfTheirSwitches) {
    rs::UiSystem::Of(engine);
    MainMenueHandler& menu = OpenMenu();
    menu.Setting();
    rs::FontCache fonts;
    // Text can only be measured with a real font, so without one the test is skipped instead of
    // passing on no evidence.
    if (fonts.Get(40.0f, true) == nullptr) GTEST_SKIP() << "DejaVu fonts are not installed";
    // A wide, a squarer and an upright screen. The frame after each change of size lets the
    // interface run with the new one, and an empty string from the check means no two items
    // collide.
    for (const glm::vec2 screen : {glm::vec2{1280, 720}, glm::vec2{800, 600}, glm::vec2{720, 1280}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
        engine.input().screenSize = screen;
        engine.StepFrames(1);
        EXPECT_EQ(ui_layout_test::TextCollisions(fonts, *menu.SettingPanal, screen), "");
    }
}

TEST_F(MainMenuTest, GraphicsQualityButtonsSaveTheChoiceAndLightTheirLamp) {
    MainMenueHandler& menu = OpenMenu();
    menu.Setting();
    GameObject* track = menu.SettingPanal->FindChild("SettingsCard")->FindChild("GraphicsRow")->FindChild("Track");
    ASSERT_TRUE(track);
    // A lamp counts as lit when the "Lit" object beneath its button is switched on.
    auto lamp = [&](const char* button) { return track->FindChild(button)->FindChild("Lit")->activeSelf(); };
    // Nothing saved: the automatic choice (a software renderer when headless) is lit.
    EXPECT_TRUE(lamp("GraphicsMedium"));
    EXPECT_FALSE(lamp("GraphicsLow"));
    ASSERT_TRUE(track->FindChild("GraphicsLow")->GetComponent<rs::Button>()->Click());
    EXPECT_EQ(rs::PlayerPrefs::GetString("GraphicsQuality"), "Low");
    EXPECT_TRUE(lamp("GraphicsLow"));
    EXPECT_FALSE(lamp("GraphicsMedium"));
    ASSERT_TRUE(track->FindChild("GraphicsHigh")->GetComponent<rs::Button>()->Click());
    EXPECT_EQ(rs::PlayerPrefs::GetString("GraphicsQuality"), "High");
    // The choice shows again when the menu is next opened.
    MainMenueHandler& again = OpenMenu();
    // This menu was built anew, so its lit lamp can only come from the stored choice, not from the
    // click made on the earlier one.
    again.Setting();
    EXPECT_TRUE(again.SettingPanal->FindChild("SettingsCard")->FindChild("GraphicsRow")->FindChild("Track")->FindChild("GraphicsHigh")
                    ->FindChild("Lit")->activeSelf());
}

TEST_F(MainMenuTest, SoundOfSilencesTheMixerButNotTheSoundManagersOwnSources) {
    MainMenueHandler& menu = OpenMenu();
    rs::AudioSource* music = ManagerSource("(AudioSource)BG");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying()) << "the menu starts its music";
    rs::AudioMixer& mixer = rs::Audio::Of(engine).mixer();

    menu.SoundOf();
    // Taken as a plain ratio, -80 dB would still be a gain of 0.0001. The gains checked below must
    // be exactly 0, so the mixer has to treat this level as full silence.
    EXPECT_FLOAT_EQ(Db("UII"), -80.0f);
    EXPECT_FLOAT_EQ(Db("SFX"), -80.0f);
    EXPECT_FLOAT_EQ(mixer.GroupGain("SFX"), 0.0f) << "scene sounds routed to SFX are silent";
    EXPECT_FLOAT_EQ(mixer.GroupGain("UII"), 0.0f);
    // Runs a frame before looking at the music again, so a stop that took effect in the update
    // would be noticed.
    engine.StepFrames(1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->outputAudioMixerGroup.empty()) << "the sound manager's sources bypass the mixer";
    menu.Setting();  // clicks
    EXPECT_TRUE(ManagerSource("(AudioSource)ButtonClick")->isPlaying()) << "clicks still sound";

    menu.SoundOn();
    // Both groups return to -3 dB, a gain of roughly 0.71, and not to 0 dB.
    EXPECT_FLOAT_EQ(Db("UII"), -3.0f);
    EXPECT_FLOAT_EQ(Db("SFX"), -3.0f);
    EXPECT_FLOAT_EQ(Db("BGM"), -3.0f) << "the sound switch leaves the music's volume alone";
}

TEST_F(MainMenuTest, MusicSwitchStopsAndRestartsTheMenuMusic) {
    MainMenueHandler& menu = OpenMenu();
    rs::AudioSource* music = ManagerSource("(AudioSource)BG");
    ASSERT_NE(music, nullptr);
    menu.MusicOf();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FLOAT_EQ(Db("BGM"), -80.0f);
    EXPECT_FLOAT_EQ(Db("SFX"), -3.0f);
    // A second passes to show that nothing in the menu's updates starts the music again by itself.
    engine.AdvanceSeconds(1.0);
    EXPECT_FALSE(music->isPlaying());

    menu.MusicOn();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(Db("BGM"), -3.0f);
    // A second went by while the music was off, and a position this close to zero tells a fresh
    // start from a resumed one.
    EXPECT_LT(music->time(), 0.05f) << "from the beginning";
    EXPECT_TRUE(music->loop);
}

TEST_F(MainMenuTest, WebButtonsOpenTheStorePagesAndThePolicy) {
    MainMenueHandler& menu = OpenMenu();
    rs::Device& device = rs::Device::Current();
    // Addresses are counted from the list's present length, so any that were opened before do not
    // disturb the indices below.
    const std::size_t before = device.openedUrls().size();
    menu.PrivacyPolicy();
    menu.MoreGames();
    // The settings are copied, changed and put back only after the menu is open, so an identifier
    // remembered from the opening would give the wrong address in the last check.
    rs::DeviceSettings renamed = device.settings();
    renamed.packageId = "com.example.renamed";
    device.Configure(renamed, false);
    menu.RateUs();
    const auto& opened = device.openedUrls();
    ASSERT_EQ(opened.size(), before + 3);
    EXPECT_EQ(opened[before], device.settings().privacyPolicy);
    EXPECT_NE(opened[before + 1].find("/store/apps/developer?id="), std::string::npos) << opened[before + 1];
    EXPECT_NE(opened[before + 1].find("&hl=en&gl=US"), std::string::npos) << opened[before + 1];
    EXPECT_EQ(opened[before + 2], device.settings().storeBase + "/store/apps/details?id=com.example.renamed")
        << "the package identifier is read at the click";
}

TEST_F(MainMenuTest, PanelsSwapTheBanners) {
    MainMenueHandler& menu = OpenMenu();
    Ref<AdmobAds> admob = AdmobAds::Instance();
    ASSERT_TRUE(admob->bannerView) << "the menu opens with the top banner";
    struct Case {
        const char* what;
        void (MainMenueHandler::*op)();
        bool large;
    };
    // The order matters: each panel is opened before it is cancelled, as a player would do it. All
    // four cases run on the same menu, so each starts with the banners the one before it left.
    for (const Case& c : {Case{"Setting", &MainMenueHandler::Setting, true},
                          Case{"SettingCancel", &MainMenueHandler::SettingCancel, false},
                          Case{"Exit", &MainMenueHandler::Exit, true},
                          Case{"ExitCancel", &MainMenueHandler::ExitCancel, false}}) {
        SCOPED_TRACE(c.what);
        // Both banners are noted before each operation, because the test compares identity: the
        // one named by the case must be a new object and the other must be untouched.
        const auto top = admob->bannerView, large = admob->LargebannerView;
        (menu.*c.op)();
        if (c.large) {
            EXPECT_NE(admob->LargebannerView, large) << "a fresh medium rectangle";
            EXPECT_EQ(admob->bannerView, top);
        } else {
            EXPECT_NE(admob->bannerView, top) << "a fresh top banner";
            EXPECT_EQ(admob->LargebannerView, large);
        }
    }
}

TEST_F(MainMenuTest, ExitYesLeavesThroughTheQuitPathWithTheSaves) {
    MainMenueHandler& menu = OpenMenu();
    // The record must be absent at first, or finding it at the end would not prove that leaving
    // the game wrote it.
    EXPECT_FALSE(rs::PlayerPrefs::HasKey("GameData"));
    menu.Exit();
    menu.ExitYes();
    // The request and the saved record are both checked after one frame, which gives the quit path
    // its turn to run.
    engine.StepFrames(1);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_TRUE(rs::PlayerPrefs::HasKey("GameData")) << "the saved-data manager wrote its record on the way out";
}

TEST_F(MainMenuTest, MenuStartClearsTheReturnFlagAndOnlyTheFirstHandlerIsPublished) {
    // Called ahead of OpenMenu because the flag has to be raised on an existing game manager
    // before the menu's Start runs and clears it.
    GameBoot::CreateSurvivors();
    GameManager::Instance->GamePlayToMainManu = true;
    MainMenueHandler& menu = OpenMenu();
    EXPECT_FALSE(GameManager::Instance->GamePlayToMainManu);

    // The second handler is not destroyed as a duplicate; it lives on, while Instance keeps
    // pointing at the first.
    auto* second = GameObject::Create("Second")->AddComponent<MainMenueHandler>();
    EXPECT_EQ(MainMenueHandler::Instance.get(), &menu);
    EXPECT_TRUE(second->IsAlive());
}

}  // namespace
