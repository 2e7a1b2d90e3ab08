/*
 * Tests AudioSource from the component down to the voices on the device, with Audio as the service
 * between them. A source starts a main voice with Play and layers further ones with PlayOneShot;
 * stepping the engine moves the device on and brings volume and mixer changes to the voices. The
 * fixture adds its Audio service before the first source, while the AudioService tests set up
 * their own engine to see how the service comes about and to run SDL's mixer. Timing is counted in
 * frames of 1/60 s.
 */
#include <cstdlib>

#include "../engine_test_support.h"
#include "../log_expectations_support.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"

namespace rs::testing {
namespace {

AudioClipPtr TestClip(double seconds) {
    return std::make_shared<AudioClip>("tone", 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 44100), 500));
}

class AudioSourceTest : public EngineTest {
protected:
    // No game clips: these tests bring their own, and rendering the library is not what they test.
    Audio& audio = engine.Add(std::make_unique<Audio>(AudioOptions{true, false}));
    GameObject* speaker = GameObject::Create("Speaker");
    // The source wakes here without a clip, so playing on awake starts nothing and each test
    // begins in silence.
    AudioSource* source = speaker->AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, OneShotClipEndsAfterItsLengthInRealTime) {
    source->clip = TestClip(0.5);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    engine.time().timeScale = 0.0f;  // a paused game does not hold its sounds
    // 29 frames are 0.483 s, just inside the 0.5 s clip; the thirtieth reaches its end exactly.
    engine.StepFrames(29, 1.0 / 60.0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 29.0 / 60.0, 1e-4);
    engine.StepFrames(1, 1.0 / 60.0);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopPlaysUntilStoppedAndPauseKeepsItsPlace) {
    source->clip = TestClip(0.5);
    source->loop = true;
    source->Play();
    // 100 frames are about 1.67 s, so the 0.5 s clip has wrapped three times and only looping
    // keeps it alive.
    engine.StepFrames(100);
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    const float at = source->time();
    engine.StepFrames(30);
    EXPECT_EQ(source->time(), at);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // Play again restarts from the beginning.
    engine.StepFrames(10);
    source->Play();
    EXPECT_EQ(source->time(), 0.0f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.device().voiceCount(), 0);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheMainVoiceAndStopWithIt) {
    rs::testing::ExpectLogLine("PlayOneShot was called without a clip");
    source->clip = TestClip(2.0);
    source->loop = true;
    source->Play();
    source->PlayOneShot(TestClip(0.2));
    source->PlayOneShot(TestClip(0.2), 0.5f);
    EXPECT_EQ(audio.device().voiceCount(), 3);
    // 20 frames are 0.33 s, longer than the 0.2 s shots.
    engine.StepFrames(20);
    EXPECT_EQ(audio.device().voiceCount(), 1);  // the shots ended, the loop goes on
    EXPECT_TRUE(source->isPlaying());

    source->Stop();
    source->PlayOneShot(TestClip(0.2));
    EXPECT_TRUE(source->isPlaying());  // a one-shot alone counts as playing
    // No main voice is left at this point, so this shows that Stop ends one-shots too.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    LogCapture cap;
    source->PlayOneShot(nullptr);
    EXPECT_EQ(cap.Count(LogLevel::Warning, "AudioSource on 'Speaker': PlayOneShot was called without a clip"), 1);
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwake) {
    rs::testing::ExpectLogLine("cannot play while the source is disabled or its object inactive");
    source->clip = TestClip(5.0);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());

    LogCapture cap;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(cap.CountContaining(LogLevel::Warning, "AudioSource on 'Speaker': cannot play while the source is disabled"), 1);

    source->SetEnabled(true);  // playOnAwake is on by default
    EXPECT_TRUE(source->isPlaying());
    speaker->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // The flag is read when the object becomes active again, so clearing it now is enough to keep
    // the source quiet.
    source->playOnAwake = false;
    speaker->SetActive(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeSeesTheFieldsABuildSets) {
    // Components added during a build wake at EndBuild, after the clip and loop fields have been
    // filled in.
    engine.BeginBuild();
    GameObject* radio = GameObject::Create("Radio");
    AudioSource* built = radio->AddComponent<AudioSource>();
    built->clip = TestClip(1.0);
    built->loop = true;
    engine.EndBuild();
    EXPECT_TRUE(built->isPlaying());

    // Outside a build the source wakes before its clip is set, so it stays quiet.
    AudioSource* late = GameObject::Create("Late")->AddComponent<AudioSource>();
    late->clip = TestClip(1.0);
    EXPECT_FALSE(late->isPlaying());

    // Destroying the object ends its sound.
    Destroy(radio);
    // The radio loops and would not end by itself, so an empty device after one frame is due to
    // the destruction.
    engine.StepFrames(1);
    EXPECT_EQ(audio.device().voiceCount(), 0);
}

TEST_F(AudioSourceTest, GainFollowsVolumeAndItsMixerGroup) {
    AudioSource* menuClick = GameObject::Create("Click")->AddComponent<AudioSource>();
    menuClick->outputAudioMixerGroup = "UII";
    menuClick->volume = 0.5f;
    // Ten seconds outlast every step in this test, so neither source ends while its gain is being
    // checked.
    menuClick->clip = source->clip = TestClip(10.0);
    menuClick->Play();
    source->Play();
    EXPECT_NEAR(menuClick->outputGain(), 0.5f * 0.708f, 1e-3f);
    // No group is set on this source, so neither a group nor Master scales it.
    EXPECT_EQ(source->outputGain(), 1.0f);

    // The menu's sound switch: the routed source falls silent, the unrouted one does not.
    audio.mixer().SetFloat("UII", -80.0f);
    audio.mixer().SetFloat("Master", -80.0f);
    // Mixer and volume changes reach a playing voice when the engine steps, not at the moment they
    // are set.
    engine.StepFrames(1);
    EXPECT_EQ(menuClick->outputGain(), 0.0f);
    // Silence is only a gain of 0: the voice keeps running and can be heard again once the group
    // is turned up.
    EXPECT_TRUE(menuClick->isPlaying());
    EXPECT_EQ(source->outputGain(), 1.0f);

    audio.mixer().SetFloat("UII", -3.0f);
    audio.mixer().SetFloat("Master", 0.0f);
    menuClick->volume = 2.0f;  // clamped to 1
    engine.StepFrames(1);
    EXPECT_NEAR(menuClick->outputGain(), 0.708f, 1e-3f);
}

TEST_F(AudioSourceTest, PauseAllHoldsEverySoundInPlace) {
    source->clip = TestClip(1.0);
    source->Play();
    engine.StepFrames(30);
    audio.PauseAll(true);
    engine.StepFrames(600);
    // Unlike a source's own Pause, the global hold leaves isPlaying true.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
    audio.PauseAll(false);
    // Half a second was played before the hold, so 29 frames lead to 59/60 s and one more ends the
    // 1 s clip; the 600 held frames add nothing.
    engine.StepFrames(29);
    EXPECT_TRUE(source->isPlaying());
    engine.StepFrames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioService, CreatedOnFirstUseSilentWhenHeadlessWithTheSharedClips) {
    // Put into the shared library first, so that the lookup by name further down has a clip to
    // find.
    ClipLibrary::Shared().Add(TestClip(0.5));
    Engine engine{EngineOptions{}};
    EXPECT_EQ(engine.Get<Audio>(), nullptr);
    // Adding a source is what creates the service; before this line the engine has none.
    AudioSource* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    Audio* audio = engine.Get<Audio>();
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->device().backendName(), "silent");
    EXPECT_EQ(&Audio::Of(engine), audio);
    EXPECT_EQ(&audio->clips(), &ClipLibrary::Shared());
    // Only the name "tone" of this temporary clip is used; the clip itself comes from the library.
    s->clip = audio->Clip(TestClip(0.5)->name());
    ASSERT_NE(s->clip, nullptr);
    float dB = 0;
    EXPECT_TRUE(audio->mixer().GetFloat("BGM", dB));
}

TEST(AudioService, SourcesRunTheRealMixerPath) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer. Afterwards old serves only as a null test,
    // since an empty saved string could also mean a variable that was set but empty.
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine engine{EngineOptions{}};
    Audio& audio = engine.Add(std::make_unique<Audio>(AudioOptions{false, false}));
    // The device is open by now, so the variable is put back before the first ASSERT, which could
    // leave the test early.
    if (old) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    ASSERT_STREQ(audio.device().backendName(), "sdl");
    AudioSource* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->clip = TestClip(0.25);
    s->Play();
    s->PlayOneShot(TestClip(0.1));
    // 14 frames are 0.233 s: the 0.1 s shot is over and only the 0.25 s main voice still counts as
    // playing. The fifteenth frame ends it.
    engine.StepFrames(14);
    EXPECT_TRUE(s->isPlaying());
    engine.StepFrames(1);
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace rs::testing
