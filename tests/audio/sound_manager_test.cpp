/*
 * Checks the sound manager by calling its public methods and then looking at the audio sources it
 * drives, one for each kind of sound. The fixture puts an audio subsystem into the test engine and
 * gives the tests short clips of known length, so stepping a number of frames shows whether a
 * sound has ended, looped or started over. The stored sound switch is read when the manager is
 * created, so tests that need it off write the preference before the first lookup. The last test
 * covers the clip holder, whose registered instance follows the life of its scene.
 */
#include "../engine_test_support.h"
#include "../log_expectations_support.h"
#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
// Mono at 44100 samples a second with one constant value, since the tests look at timing and not
// at sound: 8.0 seconds gives 352800 samples.
AudioClipPtr TestClip(const char* name, double seconds) {
    return std::make_shared<AudioClip>(name, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 44100), 300));
}
}  // namespace

// Test bodies are classes derived from this one, and C++ does not pass friendship on to derived
// classes. The manager's underscore members are therefore reached through the static helpers here.
class SoundManagerTest : public rs::testing::EngineTest {
protected:
    // The engine is a base class member, so it exists before this initialiser runs. It takes
    // ownership of the subsystem, and the reference is valid as long as the engine is.
    Audio& audio = engine.Add(std::make_unique<Audio>(AudioOptions{true, false}));
    AudioClipPtr music = TestClip("music", 8.0), click = TestClip("click", 0.1), cue = TestClip("cue", 0.4),
                 fill = TestClip("fill", 2.0), win = TestClip("win", 6.0);

    // All the sources sit on one object and differ only by name. A wrong name marks the test as
    // failed and falls back to the object's first source, because a reference has to be returned.
    static AudioSource& Source(SoundManager& m, const std::string& name) {
        for (AudioSource* s : m.gameObject().GetComponents<AudioSource>())
            if (s->name == name) return *s;
        ADD_FAILURE() << "no source " << name;
        return *m.gameObject().GetComponent<AudioSource>();
    }
    static AudioSource& BG(SoundManager& m) { return *m._BGAudioSource; }
    static AudioSource& FG(SoundManager& m) { return *m._FGAudioSource; }
    static bool SoundEnabled(SoundManager& m) { return m._soundEnabled; }
    static float StoredEffectsVolume(SoundManager& m) { return m._effectsVolume; }
    static float StoredMusicVolume(SoundManager& m) { return m._musicVolume; }
    static void Persist(SoundManager& m) { m.PersistSetting(); }
};

namespace {

TEST_F(SoundManagerTest, FirstLookupBuildsNineNamedSourcesOnASurvivingObject) {
    SceneManager::Register("Elsewhere", [](Scene&) {});
    Ref<SoundManager> m = SoundManager::Instance();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->gameObject().name, "(singleton) SoundManager");
    std::vector<std::string> names;
    for (AudioSource* s : m->gameObject().GetComponents<AudioSource>()) {
        names.push_back(s->name);
        EXPECT_EQ(s->volume, 1.0f);
        EXPECT_FALSE(s->loop);
        EXPECT_TRUE(s->outputAudioMixerGroup.empty());
    }
    // Comparing whole vectors checks the number and the order of the sources as well as their
    // names.
    const std::vector<std::string> expected = {
        "(AudioSource)FG",          "(AudioSource)BG",          "(AudioSource)Gas Filling",
        "(AudioSource)Gas Fill Complete", "(AudioSource)Coins Add", "(AudioSource)negative Sound",
        "(AudioSource)ButtonClick", "(AudioSource)SpecialButtonClick", "(AudioSource)WinningSound"};
    EXPECT_EQ(names, expected);

    // Music started in one scene plays on through the next.
    m->PlayBackgroundMusic(music);
    engine.scenes().Load("Elsewhere");
    engine.StepFrames(2);
    // A Ref turns false once its object is destroyed, so this line proves that the manager
    // outlived the scene change.
    ASSERT_TRUE(m);
    EXPECT_TRUE(BG(*m).isPlaying());
    EXPECT_TRUE(BG(*m).loop);
}

TEST_F(SoundManagerTest, StoredSwitchIsReadAtCreation) {
    struct Case {
        const char* stored;  // nullptr: no key
        bool enabled;
    };
    // Only the word "false" turns the switch off, in any case and with spaces around it. Anything
    // else, such as "off" or empty text, counts as on, and so does a missing key.
    for (const Case& c : {Case{nullptr, true}, Case{"false", false}, Case{" FALSE ", false}, Case{"True", true},
                          Case{"off", true}, Case{"", true}}) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // A new engine for each row, because the switch is read at creation and an existing
        // manager would keep its earlier value. The key must be written before Instance() is
        // called.
        Engine fresh{EngineOptions{}};
        fresh.Add(std::make_unique<Audio>(AudioOptions{true, false}));
        if (c.stored) PlayerPrefs::SetString(SoundManager::SoundsSettingsKey, c.stored);
        Ref<SoundManager> m = SoundManager::Instance();
        EXPECT_EQ(SoundEnabled(*m), c.enabled);
        EXPECT_EQ(m->EnableSounds(), c.enabled);
        EXPECT_EQ(m->gameObject().GetComponents<AudioSource>().size(), 9u);
        EXPECT_TRUE(BG(*m).enabled()) << "the switch only gates requests";
    }
}

TEST_F(SoundManagerTest, SwitchOffGatesEveryRequestButTheUngatedEffect) {
    rs::testing::ExpectLogLine("Default Audio Clip is required for SoundManager");
    PlayerPrefs::SetString(SoundManager::SoundsSettingsKey, "False");
    Ref<SoundManager> m = SoundManager::Instance();
    // A loop already running (started behind the manager's back) is not stopped either.
    AudioSource& gas = Source(*m, "(AudioSource)Gas Filling");
    // Playing the source directly bypasses the switch, which leaves exactly one voice running
    // before the gated calls.
    gas.clip = fill;
    gas.Play();

    m->PlayBackgroundMusic(music);
    m->PlayWinningMusic(win);
    m->ButtonSoundPlay(click);
    m->SpecialButtonSoundPlay(cue);
    m->GasFillingSoundCompletePlay(cue);
    m->CoinsAddSoundPlay(cue);
    m->NegativeSoundPlay(cue);
    m->PlayEffect(cue);
    m->PlayVocal(cue);
    // Stopping is gated too: the loop keeps playing although this call names its own clip.
    m->GasFillingSoundStop(fill);
    // The one voice is the filling loop, so none of the requests above started anything.
    EXPECT_EQ(audio.device().voiceCount(), 1);
    EXPECT_TRUE(gas.isPlaying());
    m->Play();  // no default clip: warns, plays nothing

    // The second argument lets the effect past the switch. The cue lasts 0.4 s and 60 frames are
    // one second, so it must have looped to be playing still.
    m->PlayEffect(cue, true);
    engine.StepFrames(60);
    EXPECT_TRUE(m->IsEffectsPlaying()) << "plays and loops with the switch off";
    // Stopping the effect works with the switch off and without a clip, unlike stopping the
    // background music, where a null clip changes nothing.
    m->StopEffect(nullptr);
    EXPECT_FALSE(m->IsEffectsPlaying());
}

TEST_F(SoundManagerTest, MissingClipIsASilentNoOp) {
    rs::testing::ExpectLogLine("Default Audio Clip is required for SoundManager");
    Ref<SoundManager> m = SoundManager::Instance();
    m->PlayBackgroundMusic(music);
    // Capturing starts after the music does, so the empty log speaks only for the three null
    // calls.
    LogCapture cap;
    m->PlayBackgroundMusic(nullptr);
    m->StopBackgroundMusic(nullptr);
    m->ButtonSoundPlay(nullptr);
    EXPECT_TRUE(BG(*m).isPlaying());
    EXPECT_EQ(BG(*m).clip, music);
    EXPECT_TRUE(cap.Empty());

    m->Play();
    // The trailing space belongs to the expected text.
    EXPECT_EQ(cap.Count(LogLevel::Warning, "Default Audio Clip is required for SoundManager "), 1);
    m->DefaultBGClip(win);
    m->Play();
    // Play() puts the default clip in place of the music that was already on the source.
    EXPECT_EQ(BG(*m).clip, win);
}

TEST_F(SoundManagerTest, StopWithAnotherClipStillStopsAndKeepsThatClip) {
    Ref<SoundManager> m = SoundManager::Instance();
    m->PlayBackgroundMusic(music);
    // The clip passed in does not select what to stop. Whatever is playing stops, and the argument
    // stays behind as the source's clip.
    m->StopBackgroundMusic(win);
    EXPECT_FALSE(BG(*m).isPlaying());
    EXPECT_EQ(BG(*m).clip, win);

    m->PlayWinningMusic(win);
    // 600 frames are 10 s, well past the end of the 6 s clip.
    engine.StepFrames(600);
    AudioSource& winning = Source(*m, "(AudioSource)WinningSound");
    EXPECT_TRUE(winning.isPlaying()) << "the winning music loops";
    m->StopWinningMusic(music);
    EXPECT_FALSE(winning.isPlaying());
}

TEST_F(SoundManagerTest, ClicksNeverCutTheFillingLoopAndRestartThemselves) {
    Ref<SoundManager> m = SoundManager::Instance();
    AudioSource& gas = Source(*m, "(AudioSource)Gas Filling");
    AudioSource& button = Source(*m, "(AudioSource)ButtonClick");
    AudioSource& special = Source(*m, "(AudioSource)SpecialButtonClick");
    m->GasFillingSoundPlay(fill);
    // 150 frames are 2.5 s against a 2 s clip, so the source is in its second pass.
    engine.StepFrames(150);  // past the loop's end
    m->ButtonSoundPlay(click);
    // Three frames are 0.05 s, half of the 0.1 s click, so the second click arrives while the
    // first still sounds.
    engine.StepFrames(3);
    EXPECT_GT(button.time(), 0.0f);
    m->ButtonSoundPlay(click);
    EXPECT_EQ(button.time(), 0.0f) << "a second click starts over";
    EXPECT_TRUE(button.isPlaying());
    EXPECT_TRUE(gas.isPlaying());

    m->SpecialButtonSoundPlay(cue);
    EXPECT_TRUE(special.isPlaying());
    EXPECT_TRUE(button.isPlaying());
    m->GasFillingSoundStop(fill);
    EXPECT_FALSE(gas.isPlaying());
    EXPECT_TRUE(special.isPlaying());
}

TEST_F(SoundManagerTest, VolumesStoreTheValueAndClampTheSource) {
    Ref<SoundManager> m = SoundManager::Instance();
    struct Case {
        float set, stored, source;
    };
    // The lower limit applies to the stored value as well, the upper one only to the source: -0.5
    // is stored as 0, while 1.7 is stored as 1.7 and plays at 1.0.
    for (const Case& c : {Case{-0.5f, 0.0f, 0.0f}, Case{1.7f, 1.7f, 1.0f}, Case{0.25f, 0.25f, 0.25f}}) {
        m->EffectsVolume(c.set);
        EXPECT_EQ(StoredEffectsVolume(*m), c.stored) << c.set;
        EXPECT_EQ(FG(*m).volume, c.source) << c.set;
        m->MusicVolume(c.set);
        EXPECT_EQ(StoredMusicVolume(*m), c.stored) << c.set;
        EXPECT_EQ(BG(*m).volume, c.source) << c.set;
    }
}

TEST_F(SoundManagerTest, PauseSilencesOnlyMusicAndEffects) {
    Ref<SoundManager> m = SoundManager::Instance();
    m->PlayBackgroundMusic(music);
    m->PlayEffect(cue, true);
    m->GasFillingSoundPlay(fill);
    m->ButtonSoundPlay(click);
    m->PlayWinningMusic(win);
    // Pausing also turns the general switch off, but it reaches only the background and effects
    // sources; the other three started above play on.
    m->Pause();
    EXPECT_FALSE(m->EnableSounds());
    EXPECT_FALSE(BG(*m).isPlaying());
    EXPECT_FALSE(m->IsEffectsPlaying());
    EXPECT_TRUE(Source(*m, "(AudioSource)Gas Filling").isPlaying());
    EXPECT_TRUE(Source(*m, "(AudioSource)ButtonClick").isPlaying());
    EXPECT_TRUE(Source(*m, "(AudioSource)WinningSound").isPlaying());
    m->ButtonSoundPlay(click);  // now gated
    EXPECT_EQ(Source(*m, "(AudioSource)ButtonClick").time(), 0.0f);

    m->Resume();
    EXPECT_TRUE(m->EnableSounds());
    EXPECT_TRUE(BG(*m).enabled());
    // These two switches enable or disable a single source each, independently of the general one.
    m->MusicEnabled(false);
    EXPECT_FALSE(BG(*m).enabled());
    EXPECT_TRUE(FG(*m).enabled());
    m->EffectsEnabled(false);
    EXPECT_FALSE(FG(*m).enabled());
    EXPECT_FALSE(m->EffectsEnabled());
}

TEST_F(SoundManagerTest, PersistedSwitchIsTextReadBackByTheNextRun) {
    Ref<SoundManager> m = SoundManager::Instance();
    m->EnableSounds(false);
    Persist(*m);
    // Written with a capital F, which the next start accepts because reading ignores case.
    EXPECT_EQ(PlayerPrefs::GetString(SoundManager::SoundsSettingsKey), "False");
}

TEST_F(SoundManagerTest, ClipHolderRegistersTheFirstAndKeepsLaterOnesAlive) {
    SceneManager::Register("Next", [](Scene&) {});
    GameObject* first = GameObject::Create("Clips");
    first->AddComponent<AudioClipsSource>();
    Ref<AudioClipsSource> registered = AudioClipsSource::Instance;
    ASSERT_TRUE(registered);
    // Held through a Ref so the test can see later whether the object is still alive.
    Ref<GameObject> second(GameObject::Create("More clips"));
    second->AddComponent<AudioClipsSource>();
    // The first holder keeps the registration; a later one does not replace it while it lives.
    EXPECT_EQ(AudioClipsSource::Instance, registered);

    engine.scenes().Load("Next");
    engine.StepFrames(1);
    EXPECT_FALSE(AudioClipsSource::Instance) << "the registered holder died with its scene";
    EXPECT_TRUE(second) << "the later holder survives scene loads";
    auto* third = GameObject::Create("Clips")->AddComponent<AudioClipsSource>();
    // The slot was emptied when its holder died, so the next holder created takes it, even though
    // the second one is still alive.
    EXPECT_EQ(AudioClipsSource::Instance.get(), third);
}

}  // namespace
